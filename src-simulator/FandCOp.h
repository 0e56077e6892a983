// FandCOp -- the function-key and cursor-key operations, reached from the
// keyboard and from the -F and -K strings.
#ifndef TESSAREL_FANDCOP_H
#define TESSAREL_FANDCOP_H

// Display switches, detail level, restart (1) and exit (10); see the key table.
void FunctionKeyOperate(int keyChar);
// 0 slower, 1 full speed, 2 faster, 3 halt or resume.
void CursorKeyOperate(int keyChar);

#endif
