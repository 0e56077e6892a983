// msiRT -- run-time behaviour of the larger components. They request their
// outputs with delays 13 (XXX) and 17 (level).
#ifndef TESSAREL_MSIRT_H
#define TESSAREL_MSIRT_H

void mux(int cind);
void decoder(int cind);
void encoder(int cind);

#endif
