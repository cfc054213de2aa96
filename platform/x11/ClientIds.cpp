// Whose id a window id is: the X-Resource extension lists the connected
// clients with the range of ids each gives out. Spoken over Xlib's own
// request machinery, as the extension's client library is not one of ours.
#include "platform/x11/ClientIds.h"

#include <X11/Xlibint.h>
#include <X11/extensions/XResproto.h>

namespace platform::x11 {

bool IsIdOfConnectedClient(Display* dpy, unsigned long id) {
  int opcode = 0;
  int firstEvent = 0;
  int firstError = 0;
  if (!XQueryExtension(dpy, XRES_NAME, &opcode, &firstEvent, &firstError)) return false;
  bool found = false;
  LockDisplay(dpy);
  xXResQueryClientsReq* request = nullptr;
  GetReq(XResQueryClients, request);
  request->reqType = static_cast<CARD8>(opcode);
  request->XResReqType = X_XResQueryClients;
  xXResQueryClientsReply reply = {};
  if (_XReply(dpy, reinterpret_cast<xReply*>(&reply), 0, xFalse)) {
    for (CARD32 i = 0; i < reply.num_clients; ++i) {
      xXResClient client = {};
      _XRead(dpy, reinterpret_cast<char*>(&client), sz_xXResClient);
      // Base 0 is the server's own: its windows are the roots, which exist.
      found |= client.resource_base != 0 &&
               (id & ~static_cast<unsigned long>(client.resource_mask)) == client.resource_base;
    }
  }
  UnlockDisplay(dpy);
  SyncHandle();
  return found;
}

}  // namespace platform::x11
