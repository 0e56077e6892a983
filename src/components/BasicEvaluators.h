// BasicEvaluators -- run-time behaviour of the basic components: gate evaluators,
// stimulus handlers and probe drawing. Each takes the component number.
// Basic components request their outputs with delays 7 (XXX) and 10 (level).
#ifndef TESSAREL_COMPONENTS_BASIC_EVALUATORS_H
#define TESSAREL_COMPONENTS_BASIC_EVALUATORS_H

// Gates. and, or, not and xor are C++ keywords, hence the trailing underscore.
void and_(int cind);
void or_(int cind);
void not_(int cind);
void nand(int cind);
void nor(int cind);
void xor_(int cind);
void xnor(int cind);
void iand(int cind);
void inand(int cind);
void cior(int cind);
void cinor(int cind);
void multiLevelCompare(int cind);

// Tri-state buffer.
void tsb(int cind);

// Stimuli and control.
void toggleSwitch(int cind);
void switchPane(int cind);
void togglePulser(int cind);
void powerOn(int cind);
void clock(int cind);
void stop(int cind);

// Probes.
void probe(int cind);
void probebyte(int cind);
void probebyteh(int cind);

#endif
