// Probes -- the probes, their constructors and drawings.
#ifndef TESSAREL_COMPONENTS_PROBES_H
#define TESSAREL_COMPONENTS_PROBES_H

namespace tessarel {

void probe(int cind);
void probebyte(int cind);
void probebyteh(int cind);

}  // namespace tessarel

#endif
