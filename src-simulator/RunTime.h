// RunTime -- the run loop's one wait.
#ifndef TESSAREL_RUNTIME_H
#define TESSAREL_RUNTIME_H

void msWait();  // sleeps one millisecond; an early wake-up is not resumed

#endif
