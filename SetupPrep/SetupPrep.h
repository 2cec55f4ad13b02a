#pragma once

// SetupPrep: runs the programs of the process list named by PROCLISTXML in
// index order (0, 1, 2, ... up to the first missing index) and checks each
// result against its join condition. Exit code 0 when every program met its
// condition, when there is nothing to run, or when the program's own path is
// unknown; -1 when a program failed its condition (later ones do not run), or
// the redirect INI or the process list could not be read.
int setupPrepMain();
