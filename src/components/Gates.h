// Gates -- the logic gates, their constructors and evaluators.
#ifndef TESSAREL_COMPONENTS_GATES_H
#define TESSAREL_COMPONENTS_GATES_H

namespace tessarel {

// and, or, not and xor are C++ keywords, hence the trailing underscore.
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

}  // namespace tessarel

#endif
