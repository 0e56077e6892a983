// Schmtc -- schematic designations: where a component sits in the nested grid.
// Owns the texts of one designation. Used by descriptions and registration.
#ifndef TESSAREL_SCHMTC_H
#define TESSAREL_SCHMTC_H

// A schematic designation: nesting level, position text ("2b-5b.aa.ab") and
// an optional label. Every designation owns private copies of its texts.
class SD {
public:
    int graphicLevel;       // 1 at the top level, one more per macro nesting
    char* graphicPosition;  // one position element per level, joined by "."
    char* decal;            // label for the component; null when none

    // Top-level designation at pos, with an optional label.
    SD(const char* pos, const char* thisDecal);
    // Designation nested in the macro place sd: position sd "." pos, one level
    // deeper; the label is sd's label followed by thisDecal (either may be absent).
    SD(const SD& sd, const char* pos, const char* thisDecal);
    SD(const SD& sd);
    SD& operator=(const SD& sd);
    // The same place with the label thisDecal instead of any label of its own:
    // a description writes (sd, "label").
    SD operator,(const char* thisDecal) const;
    SD();  // empty designation; every field is filled by the caller
    ~SD();
};

// The designation under its whole name.
using Designation = SD;

#endif
