// The Qt headers of the libraries with the test framework, for the Qt tests. Qt's own test headers
// stay out: they test macros whose values differ from one test folder to the next.
#include "QtHeaders.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
