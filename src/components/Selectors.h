// Selectors -- the multiplexer, the decoder and the encoder.
#ifndef TESSAREL_COMPONENTS_SELECTORS_H
#define TESSAREL_COMPONENTS_SELECTORS_H

namespace tessarel {

void mux(int cind);
void decoder(int cind);
void encoder(int cind);

}  // namespace tessarel

#endif
