#pragma once

// The number kept per privilege in a privilege dictionary. An absent privilege is not held either.
enum PrivilegeState : int {
    PrivilegeStateNone = 0,
    PrivilegeStateGranted = 1,
    PrivilegeStateGrantOption = 2, // the admin option for Oracle system privileges
    PrivilegeStateDenied = 3,
};
