// CourseFiles -- the pages' files (web/course/ and the editor's), embedded
// at build time by cmake/EmbedCourse.cmake, so that the pages load nothing
// from outside the server.
#ifndef TESSAREL_SERVE_COURSE_FILES_H
#define TESSAREL_SERVE_COURSE_FILES_H

#include <cstddef>

namespace tessarel {

struct CourseFile {
    const char* name;  // served as /course/NAME
    const char* type;  // its Content-Type
    const unsigned char* bytes;
    std::size_t size;
};

extern const CourseFile courseFiles[];
extern const std::size_t courseFileCount;

}  // namespace tessarel

#endif
