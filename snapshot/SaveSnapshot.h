#pragma once

struct KaleidoscopeScene;

// Numbers snapshots from 1 in each run, failed ones included.
extern int snapshotCounter;

// Writes the scene's viewport as snap_WWW_x_HHH_N.png in the current
// directory. Needs the scene's rendering context current.
void SaveSnapshot(KaleidoscopeScene* scene);
