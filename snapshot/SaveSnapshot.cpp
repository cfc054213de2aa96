// Placeholder until the PNG writer lands.
#include "snapshot/SaveSnapshot.h"

int snapshotCounter = 0;

void SaveSnapshot(KaleidoscopeScene*) { ++snapshotCounter; }
