#pragma once

struct KaleidoscopeScene;

// Numbers snapshots from 1 in each run; failed snapshots and names found
// taken use up their numbers too.
extern int snapshotCounter;

// Writes the scene's first picture (the whole viewport, or the first of its
// placed pictures) as snap_WWW_x_HHH_N.png in the current directory, as a new file: a name that anything
// already has is passed over for the next number. Needs the scene's rendering context current.
void SaveSnapshot(KaleidoscopeScene* scene);

// For tests: the names one snapshot tries before it gives up (10000).
void SetMaxNameTriesForTest(int tries);
