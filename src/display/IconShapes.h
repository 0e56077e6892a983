// IconShapes -- the icon of every component kind: polylines in a 1000 x 1000
// box. Format: number of polylines P, P vertex counts, then the vertices.
#ifndef TESSAREL_DISPLAY_ICON_SHAPES_H
#define TESSAREL_DISPLAY_ICON_SHAPES_H

#include "Component.h"

namespace tessarel {

extern const int andIcon[];
extern const int nandIcon[];
extern const int orIcon[];
extern const int norIcon[];
extern const int xorIcon[];
extern const int xnorIcon[];
extern const int notIcon[];
extern const int iAndIcon[];
extern const int iNandIcon[];
extern const int CiOrIcon[];
extern const int CiNorIcon[];
extern const int tsbIcon[];
// rectIcon, circleIcon and spaceIcon, which descriptions may use too, are
// declared in Component.h.

}  // namespace tessarel

#endif
