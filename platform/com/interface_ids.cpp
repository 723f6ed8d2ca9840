// Definitions of the identifiers declared in the IDL-generated header.
#include "platform/com/dd_server.h"
#include "platform/com/dd_server_i.c"
