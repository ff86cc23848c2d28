/* The cloud sync library: the per-client record, text, list and JSON handles, the records the host
 * reads at fixed offsets, the host callback tables and the calls. Plain C, no Qt. The protocol with the
 * sync service is described in PROTOCOL.md beside this file.
 *
 * Results of library calls: QCX_OK, QCX_FAILED (the error number of the record says why),
 * QCX_SYNC_RUNNING and QCX_UNDER_MAINTENANCE. Host callbacks that change data answer QCX_OK,
 * QCX_FAILED or QCX_REFUSED. Whatever the library allocates is released by the function of the same
 * name ending in _free. */
#ifndef KORVANESYNC_H
#define KORVANESYNC_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* QCX_ASKED_USER: a sign-in that needs the user first (changed terms, a two-factor code, an unverified
 * address); the host's auth table was told and the error number says which. */
enum {
    QCX_OK = 0,
    QCX_FAILED = 1,
    QCX_ASKED_USER = 2,
    QCX_REFUSED = 5,
    QCX_SYNC_RUNNING = 6,
    QCX_UNDER_MAINTENANCE = 7
};

/* Error numbers kept in the per-client record after a failed call; qcx_get_error_key names them. */
enum {
    QCX_ERR_NONE = 0,
    QCX_ERR_FAILED = 1,
    QCX_ERR_NOT_SIGNED_IN = 2,
    QCX_ERR_CANCELLED = 3,
    QCX_ERR_BAD_ANSWER = 4,
    QCX_ERR_REFUSED = 5,
    QCX_ERR_SYNC_RUNNING = 6,
    QCX_ERR_UNDER_MAINTENANCE = 7,
    QCX_ERR_HOST_CALLBACK_MISSING = 8,
    QCX_ERR_NETWORK = 9,
    QCX_ERR_LOGIN_EXPIRED = 10,
    QCX_ERR_WRONG_PASSWORD = 11,
    QCX_ERR_UNKNOWN_ACCOUNT = 12,
    QCX_ERR_TOO_MANY_ATTEMPTS = 13,
    QCX_ERR_TERMS_CHANGED = 14,
    QCX_ERR_CODE_NEEDED = 15,
    QCX_ERR_WRONG_CODE = 16,
    QCX_ERR_NOT_VERIFIED = 17,
    QCX_ERR_ACCOUNT_EXISTS = 18,
    QCX_ERR_FORBIDDEN = 19,
    QCX_ERR_NO_SYNC_SERVICE = -1000
};

/* Handles: a text (UTF-8 bytes), a list of texts and a JSON text. */
typedef struct struct_qcx_string struct_qcx_string;
typedef struct struct_qcx_string_list struct_qcx_string_list;
typedef struct struct_qcx_json struct_qcx_json;

struct_qcx_string *qcx_string_new(void);
void qcx_string_free(struct_qcx_string *string);
/* The text, "" when it holds none; valid until the next set or the free. */
const char *qcx_string_get(const struct_qcx_string *string);
size_t qcx_string_length(const struct_qcx_string *string);
/* Copies the NUL-terminated text in; NULL empties the handle. */
void qcx_string_set(struct_qcx_string *string, const char *utf8);
/* 1 when the handle holds text (set with a non-null text), else 0. */
int qcx_string_valid(const struct_qcx_string *string);

struct_qcx_string_list *qcx_string_list_new(void);
void qcx_string_list_free(struct_qcx_string_list *list);
void qcx_string_list_append(struct_qcx_string_list *list, const char *utf8);
int32_t qcx_string_list_count(const struct_qcx_string_list *list);
/* The text at the index, NULL outside the list. */
const char *qcx_string_list_get(const struct_qcx_string_list *list, int32_t index);
/* The index of the first text equal to utf8 at or after start, -1 when there is none. */
int32_t qcx_string_list_get_index_of(const struct_qcx_string_list *list, const char *utf8, int32_t start);

struct_qcx_json *qcx_json_new(void);
void qcx_json_free(struct_qcx_json *json);
/* The JSON text, "" when the handle holds none. */
const char *qcx_json_get_string(const struct_qcx_json *json);
/* QCX_OK and the text kept as given when it is one well-formed JSON value; QCX_FAILED and the handle
 * unchanged otherwise. NULL empties the handle. */
int qcx_json_set_string(struct_qcx_json *json, const char *utf8);

/* The signed-in user, as the service last described the account. */
typedef struct struct_qcx_user_info
{
    struct_qcx_string *user_uuid;   /* 0 */
    struct_qcx_string *korvane_id;  /* 8 */
    struct_qcx_string *first_name;  /* 16 */
    struct_qcx_string *last_name;   /* 24 */
    struct_qcx_string *email;       /* 32 */
    struct_qcx_string *avatar_hash; /* 40 */
    const unsigned char *avatar;    /* 48: image bytes, NULL when none */
    uint64_t avatar_size;           /* 56 */
    int64_t used_units;             /* 64 */
    int64_t total_units;            /* 72 */
    int64_t connection_quota;       /* 80 */
    int64_t query_quota;            /* 88 */
    int64_t model_quota;            /* 96 */
    int64_t vgroup_quota;           /* 104 */
    int32_t plan_type;              /* 112 */
    int32_t subscription_type;      /* 116 */
    int64_t expiry_date;            /* 120 */
} struct_qcx_user_info;

/* The sign-in ticket; state 1: the sign-in has expired. */
typedef struct struct_qcx_ticket_granting_ticket
{
    struct_qcx_string *ticket; /* 0 */
    int32_t state;             /* 8 */
} struct_qcx_ticket_granting_ticket;

typedef struct qcx_data_private qcx_data_private;

/* The per-client record. */
typedef struct struct_qcx_data
{
    uint32_t magic;                            /* 0 */
    int32_t client_kind;                       /* 4 */
    void *client;                              /* 8: the client object */
    int32_t client_flags;                      /* 16 */
    int32_t started;                           /* 20: qcx_init_data ran */
    int64_t error_no;                          /* 24: the last call's error number */
    struct_qcx_string *device_os_version;      /* 32 */
    struct_qcx_string *device_machine;         /* 40 */
    struct_qcx_string *device_address;         /* 48 */
    int32_t device_kind;                       /* 56 */
    int32_t device_flags;                      /* 60 */
    struct_qcx_string *service_url;            /* 64 */
    unsigned char reserved[224];               /* 72 */
    struct_qcx_user_info *user_info;           /* 296: NULL when nobody is signed in */
    struct_qcx_ticket_granting_ticket *ticket; /* 304: NULL when signed out */
    qcx_data_private *state;                   /* 312 */
} struct_qcx_data;

/* One local object as the library names it: its type and its own record, whose name is at 32. */
typedef struct struct_qcx_obj_record
{
    void *client_obj;                /* 0 */
    struct_qcx_string *uuid;         /* 8 */
    struct_qcx_string *project_uuid; /* 16 */
    struct_qcx_string *parent_name;  /* 24 */
    struct_qcx_string *name;         /* 32 */
} struct_qcx_obj_record;

typedef struct struct_qcx_obj
{
    int32_t type;                  /* 0 */
    struct_qcx_obj_record *record; /* 8 */
} struct_qcx_obj;

/* A connection as the library and the host's connection table exchange it. */
typedef struct struct_qcx_connection_record
{
    void *reserved;                  /* 0 */
    int32_t server_type;             /* 8 */
    int32_t padding1;                /* 12 */
    int32_t sync;                    /* 16 */
    int32_t padding2;                /* 20 */
    struct_qcx_string *uuid;         /* 24 */
    struct_qcx_string *name;         /* 32 */
    struct_qcx_string *hash;         /* 40 */
    int32_t dirty;                   /* 48 */
    int32_t padding3;                /* 52 */
    struct_qcx_string *local_path;   /* 56: the file that holds the connection's JSON */
    struct_qcx_string *storage_url;  /* 64 */
    struct_qcx_string *project_uuid; /* 72 */
} struct_qcx_connection_record;

/* A cloud project as the library and the host's project table exchange it. */
typedef struct struct_qcx_project_record
{
    void *client_obj;                    /* 0 */
    struct_qcx_string *owner_user_uuid;  /* 8 */
    struct_qcx_string *owner_korvane_id; /* 16 */
    struct_qcx_string *project_uuid;     /* 24 */
    struct_qcx_string *name;             /* 32 */
    int8_t is_initial;                   /* 40 */
    int8_t padding1[7];
    struct_qcx_string *role; /* 48 */
    void *reserved;          /* 56 */
    int32_t members_count;   /* 64 */
    int32_t padding2;
} struct_qcx_project_record;

/* A virtual group (a user-defined group of objects) as the host's virtual-group table describes it. */
typedef struct struct_qcx_vgroup_record
{
    int32_t type; /* 0: the group's type */
    int32_t padding1;
    void *group;         /* 8 */
    int32_t server_type; /* 16: of the group's connection, 0 when none */
    int32_t padding2;
    void *reserved1;                    /* 24 */
    struct_qcx_string *name;            /* 32 */
    void *reserved2[2];                 /* 40 */
    struct_qcx_string *connection_uuid; /* 56: the connection's pending cloud uuid */
    struct_qcx_string *connection_name; /* 64 */
    struct_qcx_string *catalog_name;    /* 72: "default" for a schema without database */
    struct_qcx_string *schema_name;     /* 80 */
    struct_qcx_string *reserved3[2];    /* 88: emptied */
    struct_qcx_string *project_uuid;    /* 104 */
} struct_qcx_vgroup_record;

/* A saved query or model file as the library and the host's file table exchange it. */
typedef struct struct_qcx_file_record
{
    int32_t kind;                       /* 0: 0 a query file, 1 a model file */
    int32_t padding1[3];                /* 4 */
    int32_t server_type;                /* 16 */
    int32_t padding2[3];                /* 20 */
    struct_qcx_string *name;            /* 32 */
    void *reserved1[2];                 /* 40 */
    int64_t modified_time;              /* 56: Unix seconds */
    struct_qcx_string *connection_uuid; /* 64 */
    struct_qcx_string *connection_name; /* 72 */
    struct_qcx_string *catalog_name;    /* 80 */
    struct_qcx_string *schema_name;     /* 88 */
    struct_qcx_string *local_path;      /* 96 */
    struct_qcx_string *unused_text;     /* 104: left without content by the host */
    void *reserved2[4];                 /* 112 */
    struct_qcx_string *project_uuid;    /* 144 */
} struct_qcx_file_record;

/* A question to the user: its message, the object concerned and the offered actions. */
typedef struct struct_qcx_ask
{
    int32_t type;               /* 0 */
    int32_t answer;             /* 4: the index of the chosen action, -1 when none */
    struct_qcx_string *message; /* 8 */
    void *reserved[2];          /* 16 */
    struct_qcx_obj *obj;        /* 32 */
    int32_t *actions;           /* 40 */
    int32_t action_count;       /* 48 */
} struct_qcx_ask;

/* Action numbers of a question. */
enum {
    QCX_ACTION_GIVE_UP = 0,
    QCX_ACTION_KEEP_SERVER = 1,
    QCX_ACTION_KEEP_LOCAL = 2,
    QCX_ACTION_REPLACE = 3,
    QCX_ACTION_CANCEL = 4,
    QCX_ACTION_DELETE = 5,
    QCX_ACTION_UPGRADE = 6,
    QCX_ACTION_MANAGE_PLAN = 7
};

typedef struct struct_qcx_http_param
{
    struct_qcx_string *name;
    struct_qcx_string *value;
} struct_qcx_http_param;

typedef struct struct_qcx_post_file_param
{
    struct_qcx_string *field_name;
    struct_qcx_string *file_path;
} struct_qcx_post_file_param;

typedef struct struct_qcx_url_response
{
    int32_t http_status_code;
    struct_qcx_string *body;
} struct_qcx_url_response;

/* One HTTP exchange the host carries for the library. */
typedef struct struct_qcx_url_param
{
    struct_qcx_data *data;                  /* 0 */
    int32_t id;                             /* 8 */
    void *slot;                             /* 16: the host's request object */
    struct_qcx_string *url;                 /* 24 */
    struct_qcx_string *content_type;        /* 32 */
    struct_qcx_string *method;              /* 40 */
    struct_qcx_http_param *post_params;     /* 48 */
    int32_t post_param_count;               /* 56 */
    struct_qcx_post_file_param *post_files; /* 64 */
    int32_t post_file_count;                /* 72 */
    struct_qcx_string *body;                /* 80 */
    struct_qcx_url_response *response;      /* 88 */
} struct_qcx_url_param;

#ifdef __cplusplus
#define QCX_STATIC_ASSERT(c, m) static_assert(c, m)
#else
#define QCX_STATIC_ASSERT(c, m) _Static_assert(c, m)
#endif
QCX_STATIC_ASSERT(sizeof(void *) == 8, "the records are laid out for 64-bit pointers");
QCX_STATIC_ASSERT(offsetof(struct_qcx_data, client) == 8, "client");
QCX_STATIC_ASSERT(offsetof(struct_qcx_data, user_info) == 296, "user info");
QCX_STATIC_ASSERT(offsetof(struct_qcx_data, ticket) == 304, "ticket");
QCX_STATIC_ASSERT(offsetof(struct_qcx_ticket_granting_ticket, ticket) == 0, "ticket text");
QCX_STATIC_ASSERT(offsetof(struct_qcx_ticket_granting_ticket, state) == 8, "ticket state");
QCX_STATIC_ASSERT(offsetof(struct_qcx_user_info, user_uuid) == 0, "user uuid");
QCX_STATIC_ASSERT(offsetof(struct_qcx_user_info, korvane_id) == 8, "account id");
QCX_STATIC_ASSERT(offsetof(struct_qcx_user_info, first_name) == 16, "first name");
QCX_STATIC_ASSERT(offsetof(struct_qcx_user_info, last_name) == 24, "last name");
QCX_STATIC_ASSERT(offsetof(struct_qcx_user_info, avatar) == 48, "avatar");
QCX_STATIC_ASSERT(offsetof(struct_qcx_user_info, avatar_size) == 56, "avatar size");
QCX_STATIC_ASSERT(offsetof(struct_qcx_user_info, used_units) == 64, "used units");
QCX_STATIC_ASSERT(offsetof(struct_qcx_user_info, total_units) == 72, "total units");
QCX_STATIC_ASSERT(offsetof(struct_qcx_user_info, connection_quota) == 80, "connection quota");
QCX_STATIC_ASSERT(offsetof(struct_qcx_user_info, query_quota) == 88, "query quota");
QCX_STATIC_ASSERT(offsetof(struct_qcx_user_info, model_quota) == 96, "model quota");
QCX_STATIC_ASSERT(offsetof(struct_qcx_user_info, vgroup_quota) == 104, "virtual-group quota");
QCX_STATIC_ASSERT(offsetof(struct_qcx_user_info, plan_type) == 112, "plan type");
QCX_STATIC_ASSERT(offsetof(struct_qcx_user_info, subscription_type) == 116, "subscription type");
QCX_STATIC_ASSERT(offsetof(struct_qcx_user_info, expiry_date) == 120, "expiry date");
QCX_STATIC_ASSERT(offsetof(struct_qcx_connection_record, server_type) == 8, "connection type");
QCX_STATIC_ASSERT(offsetof(struct_qcx_connection_record, sync) == 16, "connection sync flag");
QCX_STATIC_ASSERT(offsetof(struct_qcx_connection_record, uuid) == 24, "connection uuid");
QCX_STATIC_ASSERT(offsetof(struct_qcx_connection_record, name) == 32, "connection name");
QCX_STATIC_ASSERT(offsetof(struct_qcx_connection_record, hash) == 40, "connection hash");
QCX_STATIC_ASSERT(offsetof(struct_qcx_connection_record, dirty) == 48, "connection dirty flag");
QCX_STATIC_ASSERT(offsetof(struct_qcx_connection_record, local_path) == 56, "connection local path");
QCX_STATIC_ASSERT(offsetof(struct_qcx_connection_record, storage_url) == 64, "connection storage url");
QCX_STATIC_ASSERT(offsetof(struct_qcx_connection_record, project_uuid) == 72, "connection project uuid");
QCX_STATIC_ASSERT(offsetof(struct_qcx_project_record, owner_korvane_id) == 16, "project owner id");
QCX_STATIC_ASSERT(offsetof(struct_qcx_project_record, name) == 32, "project name");
QCX_STATIC_ASSERT(offsetof(struct_qcx_project_record, is_initial) == 40, "project is-initial flag");
QCX_STATIC_ASSERT(offsetof(struct_qcx_project_record, role) == 48, "project role");
QCX_STATIC_ASSERT(offsetof(struct_qcx_project_record, members_count) == 64, "project member count");
QCX_STATIC_ASSERT(offsetof(struct_qcx_vgroup_record, group) == 8, "virtual group");
QCX_STATIC_ASSERT(offsetof(struct_qcx_vgroup_record, server_type) == 16, "virtual group server type");
QCX_STATIC_ASSERT(offsetof(struct_qcx_vgroup_record, name) == 32, "virtual group name");
QCX_STATIC_ASSERT(offsetof(struct_qcx_vgroup_record, connection_uuid) == 56, "virtual group connection uuid");
QCX_STATIC_ASSERT(offsetof(struct_qcx_vgroup_record, catalog_name) == 72, "virtual group database");
QCX_STATIC_ASSERT(offsetof(struct_qcx_vgroup_record, reserved3) == 88, "virtual group emptied fields");
QCX_STATIC_ASSERT(offsetof(struct_qcx_vgroup_record, project_uuid) == 104, "virtual group project uuid");

QCX_STATIC_ASSERT(offsetof(struct_qcx_file_record, server_type) == 16, "file server type");
QCX_STATIC_ASSERT(offsetof(struct_qcx_file_record, name) == 32, "file name");
QCX_STATIC_ASSERT(offsetof(struct_qcx_file_record, modified_time) == 56, "file time");
QCX_STATIC_ASSERT(offsetof(struct_qcx_file_record, connection_uuid) == 64, "file connection uuid");
QCX_STATIC_ASSERT(offsetof(struct_qcx_file_record, local_path) == 96, "file local path");
QCX_STATIC_ASSERT(offsetof(struct_qcx_file_record, unused_text) == 104, "file unused text");
QCX_STATIC_ASSERT(offsetof(struct_qcx_file_record, project_uuid) == 144, "file project uuid");
QCX_STATIC_ASSERT(offsetof(struct_qcx_ask, message) == 8, "question message");
QCX_STATIC_ASSERT(offsetof(struct_qcx_ask, obj) == 32, "question object");
QCX_STATIC_ASSERT(offsetof(struct_qcx_ask, actions) == 40, "question actions");
QCX_STATIC_ASSERT(offsetof(struct_qcx_ask, action_count) == 48, "question action count");
QCX_STATIC_ASSERT(offsetof(struct_qcx_obj, type) == 0, "object type");
QCX_STATIC_ASSERT(offsetof(struct_qcx_obj, record) == 8, "object record");
QCX_STATIC_ASSERT(offsetof(struct_qcx_obj_record, name) == 32, "object name");
QCX_STATIC_ASSERT(offsetof(struct_qcx_url_param, slot) == 16, "request slot");
QCX_STATIC_ASSERT(offsetof(struct_qcx_url_param, url) == 24, "request url");
QCX_STATIC_ASSERT(offsetof(struct_qcx_url_param, content_type) == 32, "request content type");
QCX_STATIC_ASSERT(offsetof(struct_qcx_url_param, method) == 40, "request method");
QCX_STATIC_ASSERT(offsetof(struct_qcx_url_param, post_params) == 48, "request text fields");
QCX_STATIC_ASSERT(offsetof(struct_qcx_url_param, post_param_count) == 56, "request text field count");
QCX_STATIC_ASSERT(offsetof(struct_qcx_url_param, post_files) == 64, "request file fields");
QCX_STATIC_ASSERT(offsetof(struct_qcx_url_param, post_file_count) == 72, "request file field count");
QCX_STATIC_ASSERT(offsetof(struct_qcx_url_param, body) == 80, "request body");
QCX_STATIC_ASSERT(offsetof(struct_qcx_url_param, response) == 88, "request response");

/* The per-client record's life: made for a client, started, finished and freed. */
struct_qcx_data *qcx_create_data(void *client, int32_t client_kind, int32_t client_flags);
int qcx_init_data(struct_qcx_data *data, int32_t flags);
void qcx_finalize_data(struct_qcx_data *data);
void qcx_free_data(struct_qcx_data *data);
/* The error number the last failed call on the record left (0 after a success). */
int64_t qcx_get_data_error_no(const struct_qcx_data *data);
/* The error number the last call this thread made on the record left: calls of other threads (a push
 * listener, a quota refresh) leave it alone. The record's own number when this thread made none. */
int64_t qcx_get_thread_error_no(const struct_qcx_data *data);
/* The localisation key of an error number; "qcxerrunknown" for a number the library does not know. */
const char *qcx_get_error_key(int64_t error_no);

/* The account as the host learnt it (a saved sign-in, a test); NULL clears it. Texts are copied. */
typedef struct qcx_user_info_fields
{
    const char *user_uuid, *korvane_id, *first_name, *last_name;
    const unsigned char *avatar;
    uint64_t avatar_size;
    int64_t used_units, total_units, connection_quota, query_quota, model_quota, vgroup_quota;
    int32_t plan_type, subscription_type;
    int64_t expiry_date;
} qcx_user_info_fields;
void qcx_set_data_user_info(struct_qcx_data *data, const qcx_user_info_fields *fields);
/* The sign-in ticket and its state; a NULL ticket signs the record out. */
void qcx_set_data_ticket_granting_ticket(struct_qcx_data *data, const char *ticket, int32_t state);
/* Where the service answers (PROTOCOL.md), as the host found it; NULL or "": nowhere. */
void qcx_set_data_service_address(struct_qcx_data *data, const char *address);
/* What the library tells the service about this device. */
void qcx_set_data_device_identifier(struct_qcx_data *data, int32_t kind, int32_t flags,
                                    const char *os_version, const char *machine, const char *address);

/* Asks every running call on the record to stop at its next step (flag 1) or lets calls run (0). */
void qcx_set_cancel_all(struct_qcx_data *data, int32_t flag);
/* Returns once no call on the record is running. */
void qcx_block_until_can_logout(struct_qcx_data *data);
/* Number of calls on the record running now. */
int32_t qcx_running_call_count(const struct_qcx_data *data);
/* Forgets the account before a sign-in or after a sign-out: QCX_SYNC_RUNNING while a call runs. */
int qcx_auth_before_login_clear(struct_qcx_data *data);

/* Signs in with an account id and password: the ticket and user records are filled from the
 * service's answer, and the host's auth table is told (save_login_data, send_device_identifier). Changed
 * terms, a two-factor code or an unverified address answer QCX_ASKED_USER after show_agreement,
 * show_google_2FA or show_verify_email. The password goes to the service in the request body and is
 * not kept. error_no_out receives the error number too. */
int qcx_auth_login(struct_qcx_data *data, const char *korvane_id, const char *password,
                   int64_t *error_no_out);
/* Ends the ticket at the service and signs the record out (also when the service cannot be reached). */
int qcx_auth_logout(struct_qcx_data *data, int64_t *error_no_out);
/* The sign-in again once the user accepted changed terms (flag 1: accepted). */
int qcx_auth_login_accept_terms(struct_qcx_data *data, const char *korvane_id, const char *password,
                                int32_t flag, int64_t *error_no_out);
/* Completes a sign-in that answered QCX_ERR_CODE_NEEDED with the user's two-factor code. */
int qcx_auth_login_google_auth(struct_qcx_data *data, const char *code, int64_t *error_no_out);
/* Tells the service which device the signed-in account uses (qcx_set_data_device_identifier). */
int qcx_auth_send_login_device_identifier(struct_qcx_data *data);

/* Changes the signed-in account's password (a wrong old one is refused with QCX_ERR_WRONG_PASSWORD),
 * asks for a reset of a forgotten one (mailed to the address; the answer does not tell whether an
 * account has it), and has the verification e-mail sent again. */
int qcx_user_info_change_password(struct_qcx_data *data, const char *old_password, const char *new_password,
                                  int64_t *error_no_out);
int qcx_user_info_forgot_password(struct_qcx_data *data, const char *email, int64_t *error_no_out);
int qcx_user_info_resend_verify_email(struct_qcx_data *data, int64_t *error_no_out);
/* Makes a new account (its address still to be verified); language: 3 simplified Chinese, 0 any other.
 * Nobody is signed in by it. */
int qcx_user_info_create_user(struct_qcx_data *data, const char *first_name, const char *last_name,
                              const char *email, const char *password, int32_t language, int32_t flag,
                              int64_t *error_no_out);
/* Reads the account again into the user record (its avatar kept). */
int qcx_user_info_refresh_user_info(struct_qcx_data *data, int32_t flag);
/* The account's picture: the file at path goes to the service (NULL removes the picture); once the
 * service has it, the user record holds it and the host saves the sign-in again. */
int qcx_user_info_upload_user_avatar(struct_qcx_data *data, const char *path, int64_t *error_no_out);
/* The account's picture from the service into the user record (none: emptied), then the sign-in is
 * saved again. */
int qcx_user_info_download_user_avatar(struct_qcx_data *data);

/* Asks the service for the account's quota and stores the answer in the user record; result_out
 * receives the result too. */
int qcx_user_info_check_quota_detail(struct_qcx_data *data, int32_t *result_out);

/* Projects and their connections at the service (PROTOCOL.md). The project's name goes up and the
 * host's project table learns its uuid, owner and member count. */
int qcx_sync_add_obj_project_to_sync(struct_qcx_data *data, void *project);
/* Puts the local connection into the project (uploaded as new, or as a change when it is already
 * there); the host's connection table is told its uuid, hash and cloud state, then finish_up_connection. */
int qcx_sync_add_obj_connection_to_sync(struct_qcx_data *data, void *connection, const char *project_uuid);
/* Uploads a changed cloud connection. Another member's change in between is asked about (keep the
 * server's copy or this one). */
int qcx_sync_update_obj_connection_to_sync(struct_qcx_data *data, void *connection, const char *old_name);
/* Removes the connection from its project at the service; it stays local as a connection in no project. */
int qcx_sync_remove_obj_connection_from_sync(struct_qcx_data *data, void *connection);
/* A copy of the source into the target's project: the target (a fresh local object with the project in
 * its record) is uploaded as new. A move removes the source from its project first-hand instead. */
int qcx_sync_copy_obj_connection_to_sync(struct_qcx_data *data, void *source, void *target,
                                         const char *source_project_uuid, const char *target_project_uuid);
int qcx_sync_move_obj_connection_to_sync(struct_qcx_data *data, void *source, void *target,
                                         const char *source_project_uuid, const char *target_project_uuid);
/* A cloud connection back to the local list: the copy makes the target (a fresh duplicate) a local
 * connection; the move takes the source out of its project at the service and makes it local. With
 * name_taken (a local connection has the source's name) a target of that same name is refused. */
int qcx_sync_copy_obj_connection_from_sync_to_local(struct_qcx_data *data, void *source, void *target,
                                                    const char *project_uuid, int32_t name_taken);
int qcx_sync_move_obj_connection_from_sync_to_local(struct_qcx_data *data, void *source, void *target,
                                                    const char *project_uuid, int32_t name_taken);
/* Brings the user's project list in step: projects new at the service are added, changed ones updated,
 * ones the service no longer lists for the user removed here with their connections (one never sent
 * stays). client_side_changed_out: whether a local project or connection changed. */
int qcx_sync_project(struct_qcx_data *data, int32_t *client_side_changed_out);
/* Brings every cloud connection in step: new ones at the service are added, changed ones updated (or
 * uploaded when changed here; both changed is asked about), removed ones removed, connections deleted
 * here while offline deleted there. client_side_changed_out: whether a local connection changed. */
int qcx_sync_connection(struct_qcx_data *data, int32_t *client_side_changed_out);

/* Activity feeds (PROTOCOL.md): JSON texts {"activities": [...], "newest_timestamp",
 * "oldest_timestamp"} of a project's or one object's entries, newest first, each entry's and member's
 * "avatar_local_path" set where the acting member has a picture. The cached reads answer the last page
 * this record read from the service; without one QCX_FAILED and an empty feed. *out receives a new
 * handle (NULL when none could be made) that the caller releases with the named _free function. An
 * object is a file handle of the host's file table (its uuid and project uuid); kind and the ignored
 * pointers are passed through. language: 3 simplified Chinese, else 0. older/newer (0 or 1): the page
 * before or after time (milliseconds); neither: the newest page. The avatar delegate and client
 * context are not used by this library. */
int qcx_get_cached_activities_json(struct_qcx_data *data, const char *project_uuid, struct_qcx_json **out);
void qcx_get_cached_activities_json_free(struct_qcx_json *json);
int qcx_sync_get_activities_json(struct_qcx_data *data, const char *project_uuid, int32_t language,
                                 struct_qcx_json **out, void *avatar_delegate);
void qcx_sync_get_activities_json_free(struct_qcx_json *json);
int qcx_sync_get_more_activities_json(struct_qcx_data *data, const char *project_uuid, int32_t language,
                                      int32_t older, int32_t newer, int64_t time, struct_qcx_json **out,
                                      void *client_context);
int qcx_get_cached_object_activities_json(struct_qcx_data *data, int32_t kind, void *ignored, void *object,
                                          struct_qcx_json **out);
int qcx_sync_get_object_activities_json(struct_qcx_data *data, int32_t kind, void *ignored, void *object,
                                        void *ignored2, struct_qcx_json **out, void *client_context);
void qcx_sync_get_object_activities_json_free(struct_qcx_json *json);
int qcx_sync_get_more_object_activities_json(struct_qcx_data *data, int32_t kind, void *ignored, void *object,
                                             void *ignored2, int32_t older, int32_t newer, int64_t time,
                                             struct_qcx_json **out, void *client_context);

/* The user's virtual groups in step with the service. The seven scope arguments (project, connection,
 * server type, database, schema, group type, flags) are zero for all of them. The host makes no
 * virtual group, so there is nothing to send or receive: signed in, this answers QCX_OK without a call.
 * error_no_out receives the error number. */
int qcx_sync_vgroup(struct_qcx_data *data, void *project, void *connection, int32_t server_type,
                    const char *catalog, const char *schema, int32_t group_type, int32_t flags,
                    int32_t *error_no_out);

/* The host's sync_progress hears, with the context, how far each connection sync got (projects done of
 * all), from registration to unregistration. */
void qcx_register_callback_sync_progress(struct_qcx_data *data, void *context);
void qcx_unregister_callback_sync_progress(struct_qcx_data *data, void *context);

/* Pushed changes (PROTOCOL.md). From sign-in to sign-out the library listens for them on a thread of its
 * own and hands each message to the host's notify_incoming_push; the host gives it back here, on the
 * queue its syncs run on. A connection message brings the named project's connections in step, a
 * project or members message the project list, after which the host's notify_project_has_member_changes
 * hears of the project. has_push_data_out: 1 when the message named an object
 * the host shows. push_data_out receives a record whenever the message was one of the user's projects
 * (an activity message: the project uuid alone), else NULL; it is released with _free. */
typedef struct struct_qcx_push_data struct_qcx_push_data;
enum {
    QCX_PUSH_CONNECTION = 3,
    QCX_PUSH_FILE = 4,
    QCX_PUSH_VGROUP = 5,
    QCX_PUSH_PROJECT = 6,
    QCX_PUSH_MEMBERS = 7
};
int qcx_sync_handle_push(struct_qcx_data *data, const char *message, int32_t *has_push_data_out,
                         struct_qcx_push_data **push_data_out);
void qcx_sync_handle_push_free(struct_qcx_data *data, struct_qcx_push_data *push_data);
int32_t qcx_push_get_affected_obj_type(const struct_qcx_push_data *push_data);
int32_t qcx_push_get_affected_obj_file_type(const struct_qcx_push_data *push_data);
int32_t qcx_push_get_affected_obj_vgroup_type(const struct_qcx_push_data *push_data);
/* The texts, "" when the message named none (or no record). */
const char *qcx_push_get_affected_project_uuid(const struct_qcx_push_data *push_data);
const char *qcx_push_get_affected_file_conn_uuid(const struct_qcx_push_data *push_data);
const char *qcx_push_get_affected_catalog_name(const struct_qcx_push_data *push_data);
const char *qcx_push_get_affected_schema_name(const struct_qcx_push_data *push_data);
/* Stops the record's push listener for good and waits for its threads: the host's last step before the
 * program ends, while its request functions still work. */
void qcx_stop_push_listener(struct_qcx_data *data);
/* Whether the record's push listener runs now (tests). */
int32_t qcx_push_listener_running(const struct_qcx_data *data);
/* A project's new name (the host's record holds it; old_name the one it had) and its removal at the
 * service, the owner's only. A removed project leaves the host with its connections; one never sent
 * only leaves the host. */
int qcx_sync_update_obj_project_to_sync(struct_qcx_data *data, void *project, const char *old_name);
int qcx_sync_remove_obj_project_from_sync(struct_qcx_data *data, void *project);

/* Project members (PROTOCOL.md, "Project members"). Each call that hands out a JSON handle sets *out
 * (NULL on failure), released with the call's _free twin. The member list is {"project_members": [{"user_id",
 * "role", "first_name", "last_name", "email", "avatar_local_path", "status"}]}: the cached one is the list
 * the service last gave for this user (QCX_FAILED when there is none); reading the service's caches it, and
 * asks the host's download_user_avatars_in_json_async for missing pictures, with the requester passed on. */
int qcx_get_cached_project_members_json(struct_qcx_data *data, const char *project_uuid,
                                        struct_qcx_json **out);
void qcx_get_cached_project_members_json_free(struct_qcx_json *json);
int qcx_sync_get_project_members_json(struct_qcx_data *data, const char *project_uuid, struct_qcx_json **out,
                                      void *avatar_requester);
void qcx_sync_get_project_members_json_free(struct_qcx_json *json);
/* Invites {"project_members": [{"email"}, ...], "role"}; changes roles {"project_members": [{"user_id",
 * "role"}]}; removes {"project_members": [{"user_id"}]} (one's own id alone leaves the project, which then
 * leaves the host with its connections). *out: the service's answer. The client context is not read. */
int qcx_sync_add_obj_project_members_to_sync(struct_qcx_data *data, const char *project_uuid,
                                             const char *json, struct_qcx_json **out, void *client_context);
void qcx_sync_add_obj_project_members_to_sync_free(struct_qcx_json *json);
int qcx_sync_update_obj_project_members_to_sync(struct_qcx_data *data, const char *project_uuid,
                                                const char *json, struct_qcx_json **out);
void qcx_sync_update_obj_project_members_to_sync_free(struct_qcx_json *json);
int qcx_sync_remove_obj_project_members_from_sync(struct_qcx_data *data, const char *project_uuid,
                                                  const char *json, struct_qcx_json **out);
void qcx_sync_remove_obj_project_members_from_sync_free(struct_qcx_json *json);
/* The pictures of {"user_ids": [...]} into the host's temporary folder: *out {"avatars": [{"user_id",
 * "avatar_local_path"}]} for those the service has. second_out is not set. */
int qcx_user_info_download_user_avatars_in_json(struct_qcx_data *data, const char *json,
                                                struct_qcx_json **out, void **second_out);
void qcx_user_info_download_user_avatars_in_json_free(struct_qcx_json *json);

/* The account ids of the people the user shares a project with, as the last project sync brought them:
 * a cursor over them (ascending 1, else descending), pages of {"korvane_ids": [{"korvane_id",
 * "avatar_local_path"}]} (*out NULL once none is left) and the cursor's release. */
typedef struct struct_qcx_korvane_ids struct_qcx_korvane_ids;
int qcx_get_cached_korvane_ids(struct_qcx_data *data, struct_qcx_korvane_ids **out, int32_t ascending);
int qcx_get_cached_korvane_ids_json(struct_qcx_data *data, struct_qcx_korvane_ids *cursor, int32_t size,
                                    struct_qcx_json **out);
void qcx_get_cached_korvane_ids_json_free(struct_qcx_json *json);
void qcx_get_cached_korvane_ids_free(struct_qcx_data *data, struct_qcx_korvane_ids *cursor);

/* Saved query files (kind 0) of a connection, database or schema at the service (PROTOCOL.md, "Saved
 * queries"), and model files (kind 1) of a project, which name no connection, database or schema
 * (PROTOCOL.md, "Model files"). The host's file table describes the local files. A prepare call hands the
 * library the local files of one container, as the host lists them; the sync that follows on the same thread
 * uses that list (the host's no-lock variants serve its file table's folder walk, which the library
 * calls while it holds its file lock). server_type of the prepare is not read. */
int qcx_prepare_new_files_meta(struct_qcx_data *data, int32_t kind, const char *project_uuid, void *server,
                               int32_t server_type, void *catalog, void *schema);
int qcx_prepare_new_files_meta_by_path_no_lock(struct_qcx_data *data, int32_t kind, const char *project_uuid,
                                               void *connection, const char *catalog, const char *schema,
                                               const char *base_name, void *reserved);
/* Brings the container's files in step: new and changed ones at the service come down into place
 * through the host (never over a copy changed here without asking), ones changed here go up, both
 * changed is asked about (keep the service's or this one), removals follow either way.
 * client_side_changed_out: whether a local file was added, changed or removed. */
int qcx_sync_file(struct_qcx_data *data, int32_t kind, const char *project_uuid, const char *connection_uuid,
                  int32_t server_type, const char *server_name, const char *catalog, const char *schema,
                  int32_t *client_side_changed_out);
int qcx_sync_file_no_lock(struct_qcx_data *data, int32_t kind, const char *project_uuid,
                          const char *connection_uuid, int32_t server_type, const char *server_name,
                          const char *catalog, const char *schema, int32_t *client_side_changed_out);
/* The names of the container's files that are in step: as the service last had them and unchanged
 * here since (model files by their file names with the extension). NULL when the library has synced
 * none of the container. */
struct_qcx_string_list *qcx_get_synced_files(struct_qcx_data *data, int32_t kind, const char *project_uuid,
                                             const char *connection_uuid, int32_t server_type,
                                             const char *server_name, const char *catalog,
                                             const char *schema);
void qcx_get_synced_files_free(struct_qcx_data *data, struct_qcx_string_list *list);
/* One local file (the host's handle) to the service, out of it with the local copy, or renamed in both
 * places. online 0: nothing is sent and QCX_FAILED answers with QCX_ERR_NETWORK. A change another
 * member made in between is asked about. */
int qcx_sync_add_or_update_obj_file_to_sync(struct_qcx_data *data, int32_t kind, void *file, int32_t online);
int qcx_sync_remove_obj_file_from_sync_and_delete(struct_qcx_data *data, int32_t kind, void *file,
                                                  int32_t online);
int qcx_sync_rename_obj_file_in_sync(struct_qcx_data *data, int32_t kind, void *file, const char *new_name,
                                     int32_t online);
/* What the last sync learnt of the files named in the request ({"objects": [...]}): who made and
 * changed each, when, its size. QCX_OK and out set; the handle is released with the _free twin. */
int qcx_get_cached_object_infos_in_objects_json(struct_qcx_data *data, const char *request,
                                                struct_qcx_json **out);
void qcx_get_cached_object_infos_in_objects_json_free(struct_qcx_data *data, struct_qcx_json *json);
/* The names of a container's files by their ids, as the last listing of the container or change there
 * had them: kind 0 the saved queries of the connection, database or schema, 1 the project's model files
 * (connection, catalog and schema not read). Request {"file_ids": [{"file_id"}]}; answer {"file_ids":
 * [{"file_id", "file_name"}]} in the request's order, an id not known there left out. QCX_OK and out
 * set; the handle is released with the _free twin. */
int qcx_get_file_names_in_file_uuids_json(struct_qcx_data *data, int32_t kind, const char *project_uuid,
                                          const char *connection_uuid, const char *catalog,
                                          const char *schema, const char *request, struct_qcx_json **out);
void qcx_get_file_names_in_file_uuids_json_free(struct_qcx_data *data, struct_qcx_json *json);
/* Model files (kind 1) of several projects in one call: {"files": [{"file_name", "file_type": "model",
 * "subtype", "proj_id", "local_path"}]}, the subtype a model type name ("physical", "logical",
 * "conceptual" for ".kdm", ".kdml", ".kdmc"). Only the listed files are brought in step, each project
 * listed once at the service; the other files of those projects are left alone.
 * client_side_changed_out: whether a local file was changed. */
int qcx_sync_models_in_json(struct_qcx_data *data, const char *models_json, int32_t *client_side_changed_out);

/* Questions. The library makes them while it syncs; qcx_ask_new is also how a host test makes one. */
struct_qcx_ask *qcx_ask_new(int32_t type, const char *message, struct_qcx_obj *obj, const int32_t *actions,
                            int32_t action_count);
void qcx_ask_free(struct_qcx_ask *ask);
int32_t qcx_ask_get_type(const struct_qcx_ask *ask);
int32_t qcx_ask_user_action_size(const struct_qcx_ask *ask);
/* The action number at the index, -1 outside the list. */
int32_t qcx_ask_user_action_get(const struct_qcx_ask *ask, int32_t index);
/* Records the answer as the index of the chosen action (-1: none). */
void qcx_ask_user_action_set(struct_qcx_ask *ask, int32_t index);
int32_t qcx_ask_user_action_answer(const struct_qcx_ask *ask);

/* The bytes in the given character set (only "UTF-8") as quoted-printable text: every byte but the
 * printable ASCII characters other than "=" becomes "=XX". NULL for another character set. */
char *qcx_create_text_as_quoted_printable(const char *charset, const unsigned char *bytes, size_t length);
void qcx_create_text_as_quoted_printable_free(char *text);

/* Request records, read by the host's request callbacks. */
const struct_qcx_http_param *qcx_url_param_arr_post_params_get(const struct_qcx_url_param *param,
                                                               int32_t index);
const struct_qcx_post_file_param *qcx_url_param_arr_post_file_params_get(const struct_qcx_url_param *param,
                                                                         int32_t index);
void qcx_set_url_response_http_status_code(struct_qcx_url_response *response, int32_t status);
void qcx_set_url_response_body(struct_qcx_url_response *response, const char *utf8);

/* Host callback tables, registered once at start in this order. A missing entry is NULL; a call that
 * needs it answers QCX_FAILED with QCX_ERR_HOST_CALLBACK_MISSING. */
typedef struct qcx_callback_system
{
    void (*create_lock)(void **out_lock);
    void (*free_lock)(void *lock);
    void (*acquire_lock)(void *lock);
    void (*release_lock)(void *lock);
    void (*create_semaphore)(void **out_semaphore, int32_t initial_value);
    void (*free_semaphore)(void *semaphore);
    void (*wait_semaphore)(void *semaphore);
    void (*signal_semaphore)(void *semaphore);
    int32_t (*wait_for_seconds)(int32_t seconds);
    int64_t (*get_current_unix_time)(void);
    void (*get_utf8_string_md5)(const char *text, struct_qcx_string *out);
    /* 0 and the digest; 1 and the handle left as it was when the file cannot be read. */
    int32_t (*get_file_md5)(const char *path, struct_qcx_string *out);
    int32_t (*gzip_file)(const char *source, const char *target);
    int32_t (*ungzip_file)(const char *source, const char *target);
    void (*get_localized_format_string)(const char *key, struct_qcx_string *out);
    int32_t (*create_directory)(const char *path);
    void (*get_file_temp_directory)(struct_qcx_string *out);
    int32_t (*move_file)(const char *source, const char *target);
    int32_t (*copy_file_directory)(const char *source, const char *target);
} qcx_callback_system;

typedef struct qcx_callback_url
{
    void (*create_request)(struct_qcx_url_param *param);
    void (*create_download_request)(struct_qcx_url_param *param, const char *target_path);
    void (*create_multipart_form_data_post_request)(struct_qcx_url_param *param);
    void (*start_request)(struct_qcx_url_param *param);
    void (*free_request)(struct_qcx_url_param *param);
    void (*remove_cookie_for_domain)(const char *url);
} qcx_callback_url;

typedef struct qcx_callback_auth
{
    void (*save_login_data)(struct_qcx_data *data);
    void (*send_device_identifier)(struct_qcx_data *data);
    void (*get_avatar)(struct_qcx_data *data);
    void (*download_user_avatars_in_json_async)(struct_qcx_data *data, const char *json, void *requester);
    void (*show_agreement)(struct_qcx_data *data);
    void (*show_verify_email)(struct_qcx_data *data);
    void (*show_login_expired)(struct_qcx_data *data);
    void (*show_google_2FA)(struct_qcx_data *data);
} qcx_callback_auth;

typedef struct qcx_callback_client_project
{
    void (*get_obj_projects_json)(struct_qcx_data *data, struct_qcx_json *out);
    void (*get_obj_project_by_ptr)(struct_qcx_data *data, void *project, struct_qcx_project_record *record);
    int32_t (*can_obj_project_sync)(struct_qcx_data *data, void *project);
    void (*lock_projects)(struct_qcx_data *data);
    void (*unlock_projects)(struct_qcx_data *data);
    void (*notify_project_has_new_activities)(struct_qcx_data *data, const char *project_uuid);
    void (*notify_project_has_member_changes)(struct_qcx_data *data, const char *project_uuid);
    int32_t (*add_obj_project)(struct_qcx_data *data, struct_qcx_project_record *record, void **out_new,
                               void **out_existing);
    int32_t (*update_obj_project)(struct_qcx_data *data, void *project, struct_qcx_project_record *record);
    int32_t (*remove_obj_project)(struct_qcx_data *data, void *project);
    int32_t (*rename_obj_project)(struct_qcx_data *data, void *project, struct_qcx_string *name);
    void (*update_obj_project_uuid)(struct_qcx_data *data, void *project, struct_qcx_string *value);
    void (*update_obj_project_lock)(struct_qcx_data *data, void *project, int32_t value);
    void (*update_obj_project_owner_user_uuid)(struct_qcx_data *data, void *project, const char *value);
    void (*update_obj_project_owner_korvane_id)(struct_qcx_data *data, void *project, const char *value);
    void (*update_obj_project_login_user_uuid)(struct_qcx_data *data, void *project, const char *value);
    void (*update_obj_project_members_count)(struct_qcx_data *data, void *project, int32_t value);
    int32_t (*check_can_sync_and_set_obj_project_lock)(struct_qcx_data *data, void *project);
} qcx_callback_client_project;

typedef struct qcx_callback_client_connection
{
    void (*get_obj_connections_json)(struct_qcx_data *data, struct_qcx_json *out);
    void (*get_obj_deleted_connections_json)(struct_qcx_data *data, struct_qcx_json *out);
    void (*get_obj_connection_by_ptr)(struct_qcx_data *data, void *connection,
                                      struct_qcx_connection_record *record);
    int32_t (*gen_obj_connection_json)(struct_qcx_data *data, void *connection, const char *path);
    int32_t (*gen_obj_connection_json_template)(struct_qcx_data *data, int32_t server_type,
                                                struct_qcx_string *out);
    int32_t (*can_obj_connection_sync)(struct_qcx_data *data, void *connection);
    void (*lock_connections)(struct_qcx_data *data);
    void (*unlock_connections)(struct_qcx_data *data);
    int32_t (*add_obj_connection)(struct_qcx_data *data, struct_qcx_connection_record *record, void **out_new,
                                  void **out_existing);
    int32_t (*update_obj_connection)(struct_qcx_data *data, void *connection,
                                     struct_qcx_connection_record *record);
    int32_t (*remove_obj_connection)(struct_qcx_data *data, void *connection);
    int32_t (*rename_obj_connection)(struct_qcx_data *data, void *connection, struct_qcx_string *name);
    void (*update_obj_connection_uuid)(struct_qcx_data *data, void *connection, struct_qcx_string *value);
    void (*update_obj_connection_hash)(struct_qcx_data *data, void *connection, struct_qcx_string *value);
    void (*update_obj_connection_sync)(struct_qcx_data *data, void *connection, int32_t flag);
    void (*update_obj_connection_dirty)(struct_qcx_data *data, void *connection, int32_t flag);
    void (*update_obj_connection_lock)(struct_qcx_data *data, void *connection, int32_t flag);
    void (*update_obj_connection_login_user_uuid)(struct_qcx_data *data, void *connection, const char *value);
    void (*update_obj_connection_project_properties)(struct_qcx_data *data, void *connection,
                                                     struct_qcx_string *value);
    int32_t (*check_can_sync_and_set_obj_connection_lock)(struct_qcx_data *data, void *connection);
} qcx_callback_client_connection;

typedef struct qcx_callback_client_file
{
    void (*get_obj_files_json)(struct_qcx_data *data, int32_t kind, const char *project_uuid,
                               void *connection, void *catalog, void *holder, struct_qcx_json *out);
    void (*get_obj_file_by_names)(struct_qcx_data *data, int32_t kind, void *ignored1, void *ignored2,
                                  void *connection, const char *catalog, const char *schema, const char *name,
                                  struct_qcx_file_record *record);
    void (*get_obj_file_by_ptr)(struct_qcx_data *data, void *ignored, void *file,
                                struct_qcx_file_record *record);
    void (*get_obj_file_directory)(struct_qcx_data *data, int32_t kind, void *ignored,
                                   const char *connection_uuid, int32_t server_type, const char *catalog,
                                   const char *schema, struct_qcx_string *out);
    void (*get_obj_file_directory_by_conn_ptr)(struct_qcx_data *data, int32_t kind, void *connection,
                                               const char *catalog, const char *schema,
                                               struct_qcx_string *out);
    void (*get_obj_file_name)(struct_qcx_data *data, int32_t kind, int32_t model_subtype,
                              const char *base_name, struct_qcx_string *out);
    void (*get_obj_file_temp_path)(struct_qcx_data *data, void *ignored, const char *name,
                                   struct_qcx_string *out);
    int64_t (*get_obj_file_modified_time)(struct_qcx_data *data, void *ignored, const char *path);
    void (*get_obj_file_model_image_path)(struct_qcx_data *data);
    int32_t (*add_obj_file)(struct_qcx_data *data, struct_qcx_file_record *record, const char *temp_path,
                            const char *local_path);
    int32_t (*update_obj_file)(struct_qcx_data *data, struct_qcx_file_record *record, const char *temp_path,
                               const char *local_path);
    int32_t (*remove_obj_file)(struct_qcx_data *data, struct_qcx_file_record *record, const char *local_path);
    int32_t (*rename_obj_file)(struct_qcx_data *data, struct_qcx_file_record *record, const char *old_path,
                               const char *new_path);
    void (*update_obj_file_dirty)(struct_qcx_data *data, void *file, int32_t flag);
    void (*file_sync_by_looping_paths_for_connection)(struct_qcx_data *data, void *connection);
} qcx_callback_client_file;

typedef struct qcx_callback_client_vgroup
{
    void (*get_obj_vgroup_by_ptr)(struct_qcx_data *data, void *group, struct_qcx_vgroup_record *record);
    void (*get_obj_vgroup_temp_path)(struct_qcx_data *data, const char *name, struct_qcx_string *out);
    void (*get_vgroup_json_file_name)(struct_qcx_data *data, struct_qcx_string *out);
    void (*update_obj_vgroup_dirty)(struct_qcx_data *data, void *group, int32_t flag);
} qcx_callback_client_vgroup;

typedef struct qcx_callback_client_user_action
{
    void (*ask_user_action_for_obj)(struct_qcx_data *data, struct_qcx_obj *obj, struct_qcx_ask *ask);
    void (*do_user_action_for_obj)(struct_qcx_data *data, struct_qcx_obj *obj, int32_t action);
    void (*finish_up_projects)(struct_qcx_data *data);
    void (*finish_up_connections)(struct_qcx_data *data);
    void (*finish_up_connection)(struct_qcx_data *data, void *connection);
    void (*client_finish_up_file)(struct_qcx_data *data);
    void (*sync_progress)(struct_qcx_data *data, void *context, int32_t done, int32_t total);
    void (*update_quota_status)(struct_qcx_data *data);
    void (*get_profiles_directory)(struct_qcx_data *data, struct_qcx_string *out);
    void (*get_profiles_directory_with_conn_type)(struct_qcx_data *data, int32_t server_type,
                                                  struct_qcx_string *out);
    void (*notify_incoming_push)(struct_qcx_data *data, const char *message);
    int32_t (*parallel_download_s3_object_async)(struct_qcx_data *data, int32_t number, void *a, void *b,
                                                 void *c);
} qcx_callback_client_user_action;

/* The tables, copied in; NULL registers an all-empty table. */
void qcx_global_init_callback_system(const qcx_callback_system *table);
void qcx_global_init_callback_url(const qcx_callback_url *table);
void qcx_global_init_callback_auth(const qcx_callback_auth *table);
void qcx_global_init_callback_client_project(const qcx_callback_client_project *table);
void qcx_global_init_callback_client_connection(const qcx_callback_client_connection *table);
void qcx_global_init_callback_client_file(const qcx_callback_client_file *table);
void qcx_global_init_callback_client_vgroup(const qcx_callback_client_vgroup *table);
void qcx_global_init_callback_client_user_action(const qcx_callback_client_user_action *table);

/* Table numbers as registered, oldest first: fills up to capacity entries and answers the count. */
enum {
    QCX_TABLE_SYSTEM = 1,
    QCX_TABLE_URL,
    QCX_TABLE_AUTH,
    QCX_TABLE_CLIENT_PROJECT,
    QCX_TABLE_CLIENT_CONNECTION,
    QCX_TABLE_CLIENT_FILE,
    QCX_TABLE_CLIENT_VGROUP,
    QCX_TABLE_CLIENT_USER_ACTION
};
int32_t qcx_global_callback_registrations(int32_t *tables, int32_t capacity);

#ifdef __cplusplus
}
#endif

#endif
