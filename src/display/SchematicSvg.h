// SchematicSvg -- the schematic as an SVG picture, drawn by the same drawing
// passes as the window, with or without a display. Called at the end of a
// run and by a test script's snapshot lines; the display phase must exist.
#ifndef TESSAREL_DISPLAY_SCHEMATIC_SVG_H
#define TESSAREL_DISPLAY_SCHEMATIC_SVG_H

#include <string>

namespace tessarel {

// Writes to path the schematic as the window shows it now: the same view,
// detail level and display switches (lines, labels, tabs, lead names, super
// probes, F7), each probe and switch pane in its level's colour and style,
// the time line when it is on, and the sub-window outline unless it is the
// whole view. The picture is SVG 1.1 of the window's size (the -g geometry,
// default 1025 x 825), every shape on the pixels the window lights, on the
// background colour (-c, else white). Without a display the passes draw
// only into the picture, and probes print nothing; a schematic not yet laid
// out (-E) is laid out first, at the detail level of the moment. Super
// probes are the tabs of the window's first drawing, or the tabs drawn now
// when no window has drawn.
//
// The file is written beside path under a temporary name and renamed into
// place, so no reader ever sees half a picture. Returns false, with error
// naming the file and the reason, when it cannot be written; nothing is
// left behind then.
bool writeSchematicSvg(const char* path, std::string& error);

// The same picture as a text, for callers that keep it themselves.
std::string schematicSvg();

// The pictures' colours as "#RRGGBB", as the window allocates them: the
// foreground (-C), the background (-c) and the sub-window's (-S).
void pictureColours(char* foreground, char* background, char* subWindow);

}  // namespace tessarel

#endif
