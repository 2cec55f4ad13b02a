#pragma once

// StorePrep: prepares the Store-installed iTunes package for the suite. Exit
// code 1 when the desktop Apple support is installed (nothing is changed);
// 0 when the copy list and the registry template were applied and the
// process named by UWPAPPLEMDP runs or the Store application was started
// with UWPITUEXE; -1 otherwise.
int storePrepMain();
