/*
 * Gives each entry of a saved connection one constant, so that the code reading it and the code
 * writing it share the same text. A constant can be renamed together with its uses, but after a
 * change of its text, values already stored under the old text are no longer found.
 */
#pragma once

// The keys of a saved connection's dictionary in the settings store (TAdmServer::userPreference and
// setServerAttributes); stored files rely on these texts.
namespace SavedConnectionKey {

// inline gives all source files that include this header one shared array instead of a copy each.
inline constexpr char ServerType[] = "dbsp"; // the server type
inline constexpr char Name[] = "connectionname";
inline constexpr char AutoConnect[] = "autoconnect";
inline constexpr char Host[] = "host";
inline constexpr char Port[] = "port";
inline constexpr char UserName[] = "username";
inline constexpr char CloudUserName[] = "cloudusername";
inline constexpr char UseCloudUserName[] = "usecloudusername";
// The stored text is "key", so a search of saved settings for "password" does not lead here.
inline constexpr char Password[] = "key"; // the encrypted login password
inline constexpr char SavePassword[] = "savepassword";
// A separate entry from SavePassword: a value written under one is not seen by code that reads the
// other.
inline constexpr char SaveLoginPassword[] = "saveloginpassword"; // read instead of SavePassword for SQLite
inline constexpr char Color[] = "color";
inline constexpr char SavePath[] = "savepath";
inline constexpr char Order[] = "order";
// The texts of this group contain capitals, unlike the others here, and must be kept letter for
// letter.
inline constexpr char QcxSync[] = "qcxSync";
inline constexpr char QcxID[] = "qcxID";
inline constexpr char QcxLastRetrievedHash[] = "qcxLastRetrievedHash";
inline constexpr char QcxProjectUUID[] = "qcxProjectUUID";
inline constexpr char QcxLoginUserUUID[] = "qcxLoginUserUUID";
inline constexpr char QcxDirtyFlag[] = "qcxDirtyFlag";
inline constexpr char UseHTTPTunnel[] = "usehttptunnel";
// The parts are told apart by position, so inserting or reordering one would change the meaning of
// values already stored.
inline constexpr char HTTPParam[] = "http_param"; // url, use auth, login, save password, encrypted password
inline constexpr char HTTPParamAdvanced[] = "http_param_adv";
// Belongs in the nested value, so a lookup beside HTTPParamAdvanced does not find it.
inline constexpr char HTTPEncodeBase64[] = "encodebase64"; // inside HTTPParamAdvanced
inline constexpr char UseCloudHTTPUserName[] = "usecloudhttpusername";
inline constexpr char CloudHTTPUserName[] = "cloudhttpusername";
inline constexpr char UseCompression[] = "usecompression";
inline constexpr char Timeout[] = "timeout";
inline constexpr char SocketTimeout[] = "sockettimeout";
inline constexpr char Encoding[] = "encoding";
inline constexpr char UseMyCharset[] = "usemycharset";
inline constexpr char UseSSL[] = "usessl";
inline constexpr char UseTunnel[] = "usetunnel"; // the SSH tunnel
inline constexpr char TunnelParam[] = "tunnel_param";
inline constexpr char UseCloudSSHUserName[] = "usecloudsshusername";
inline constexpr char CloudSSHUserName[] = "cloudsshusername";
inline constexpr char SSHPassword[] = "sshpass"; // the encrypted SSH password
inline constexpr char SocketFile[] = "socketfile";
inline constexpr char UseAdvancedSetting[] = "useadvsetting";
inline constexpr char AdvancedDatabaseAccounts[] = "advdatabaseaccounts";
inline constexpr char AdvancedDatabaseNames[] = "advdatabasenames";
inline constexpr char DefaultDatabase[] = "defaultdatabase";
inline constexpr char ConnectionMode[] = "connectionmode"; // Oracle: 0 basic, 1 net service name
inline constexpr char ServiceName[] = "servicename";
inline constexpr char NetServiceName[] = "netservicename";
inline constexpr char InstanceType[] = "instancetype";
inline constexpr char AuthenticationRole[] = "authenticationrole";
inline constexpr char UseOSAuthentication[] = "useosauthentication";
inline constexpr char AuthenticationType[] = "authenticationtype";
inline constexpr char Domain[] = "domain";

} // namespace SavedConnectionKey
