#pragma once

// Opens /dev/null on each of the standard descriptors 0, 1 and 2 that the
// program was started without. Left closed, the next descriptor opened (the
// X connection's) would take its number, and whatever a library writes to
// that stream would go into the X protocol.
void OpenClosedStandardStreams();
