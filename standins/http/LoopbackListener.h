#pragma once

// The listening side of the stand-in HTTP peers: 127.0.0.1 only, "LISTENING <port>" on standard
// output once connections are accepted, a thread per connection.

namespace standin::http {

// Serves every accepted connection with serve(fd) on a thread of its own; returns only when the port
// cannot be listened on (1, with a message naming who).
int ServeOnLoopback(int port, void (*serve)(int fd), const char *who);

} // namespace standin::http
