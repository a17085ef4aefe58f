// Display lists: glNewList ... glEndList keep the calls between them as commands (lists.h),
// glCallList and glCallLists run them again.
//
// Which calls a list keeps and which run at once is OpenGL 1.1's: the queries, the client
// state (the array pointers and switches, the pixel store, glPushClientAttrib), texture names
// (glGenTextures, glDeleteTextures, glIsTexture), the lists' own names (glGenLists,
// glDeleteLists, glIsList), glFlush and glFinish run at once; every other call is kept, with
// what it reads from the program's memory copied as it is then: the values a pointer holds,
// an image as the pixel store unpacks it, the elements of the arrays a draw reads. A kept
// call checks its arguments only when it runs, so its errors are reported then, as Mesa 22.3
// reports them.
#include "lists.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

#include "layer.h"

namespace gl11 {
namespace {

// How deep lists may call lists, as Mesa 22.3 allows (GL_MAX_LIST_NESTING); a call beyond is
// left out, with no error.
constexpr int kNesting = 64;

struct Lists {
    std::map<GLuint, std::vector<Command>> lists; // every name in use, with its commands
    std::vector<Command> made;                    // the list being made, until glEndList
    GLuint highest = 0;                           // the greatest name ever made a list
} lists;

// Makes `name` a list of `commands`.
void define(GLuint name, std::vector<Command> commands)
{
    lists.lists[name] = std::move(commands);
    lists.highest = std::max(lists.highest, name);
}

// Runs the commands of list `name`, if there is one (gs.listDepth counts the lists running).
void run(GLuint name)
{
    const auto found = lists.lists.find(name);
    if (found == lists.lists.end() || gs.listDepth >= kNesting) return;
    ++gs.listDepth;
    for (const Command &command : found->second)
        command();
    --gs.listDepth;
}

// The list names of glCallLists, as offsets from the list base: `n` of `type` read from `from`.
// False for a type OpenGL 1.1 has no such names of.
bool namesOf(GLsizei n, GLenum type, const GLvoid *from, std::vector<GLuint> &names)
{
    // The type is checked even where there are no names, as Mesa 22.3 checks it.
    if (type < GL_BYTE || type > GL_4_BYTES) return false; // GL_BYTE ... GL_FLOAT, GL_2_BYTES ...
    const auto *bytes = static_cast<const unsigned char *>(from);
    auto read = [bytes](auto value, std::size_t k) {
        std::memcpy(&value, bytes + k * sizeof value, sizeof value);
        return value;
    };
    names.resize(std::size_t(n));
    for (std::size_t k = 0; k < names.size(); ++k) {
        switch (type) {
        case GL_BYTE: names[k] = GLuint(GLint(read(GLbyte(), k))); break;
        case GL_UNSIGNED_BYTE: names[k] = read(GLubyte(), k); break;
        case GL_SHORT: names[k] = GLuint(GLint(read(GLshort(), k))); break;
        case GL_UNSIGNED_SHORT: names[k] = read(GLushort(), k); break;
        case GL_INT: names[k] = GLuint(read(GLint(), k)); break;
        case GL_UNSIGNED_INT: names[k] = read(GLuint(), k); break;
        // A float name is cut toward zero, as Mesa 22.3 cuts it.
        case GL_FLOAT: names[k] = GLuint(GLint(read(GLfloat(), k))); break;
        // Names of several bytes, the first the most significant.
        case GL_2_BYTES: names[k] = GLuint(bytes[2 * k] << 8 | bytes[2 * k + 1]); break;
        case GL_3_BYTES:
            names[k] = GLuint(bytes[3 * k] << 16 | bytes[3 * k + 1] << 8 | bytes[3 * k + 2]);
            break;
        case GL_4_BYTES:
            names[k] = GLuint(bytes[4 * k]) << 24 | GLuint(bytes[4 * k + 1] << 16 |
                                                           bytes[4 * k + 2] << 8 | bytes[4 * k + 3]);
            break;
        default: return false;
        }
    }
    return true;
}

// glCallLists once its names are read: each offset from the list base as it is now.
void callLists(const std::vector<GLuint> &names)
{
    for (GLuint name : names)
        run(name + gs.listBase);
}

} // namespace

void compile(Command command)
{
    lists.made.push_back(std::move(command));
    if (gs.listMode != GL_COMPILE_AND_EXECUTE) return;
    gs.compiling = false;
    lists.made.back()();
    gs.compiling = true;
}

} // namespace gl11

using namespace gl11;

extern "C" {

void glNewList(GLuint list, GLenum mode)
{
    if (refusedBetweenBeginEnd()) return;
    if (list == 0) return setError(GL_INVALID_VALUE);
    if (mode != GL_COMPILE && mode != GL_COMPILE_AND_EXECUTE) return setError(GL_INVALID_ENUM);
    if (gs.listIndex != 0) return setError(GL_INVALID_OPERATION); // one list at a time
    gs.listIndex = list;
    gs.listMode = mode;
    gs.compiling = true;
    lists.made.clear();
}

void glEndList()
{
    if (refusedBetweenBeginEnd()) return;
    if (gs.listIndex == 0) return setError(GL_INVALID_OPERATION);
    // The list's old commands, if it had some, are replaced only now: until here it could
    // still be called.
    define(gs.listIndex, std::move(lists.made));
    lists.made.clear();
    gs.listIndex = 0;
    gs.listMode = 0;
    gs.compiling = false;
}

// Between glBegin and glEnd too: the commands it runs are then refused or taken as each is.
void glCallList(GLuint list)
{
    if (compiling()) return compile([=] { glCallList(list); });
    run(list);
}

void glCallLists(GLsizei n, GLenum type, const GLvoid *names)
{
    if (compiling()) {
        // The names are read now; the list base is added when the list runs.
        std::vector<GLuint> offsets;
        if (n < 0 || !namesOf(n, type, names, offsets))
            return compile([=] { glCallLists(n, type, nullptr); });
        return compile([offsets] { callLists(offsets); });
    }
    if (n < 0) return setError(GL_INVALID_VALUE);
    std::vector<GLuint> offsets;
    if (!namesOf(n, type, names, offsets)) return setError(GL_INVALID_ENUM);
    callLists(offsets);
}

void glListBase(GLuint base)
{
    if (compiling()) return compile([=] { glListBase(base); });
    if (refusedBetweenBeginEnd()) return;
    setState(gs.listBase, base);
}

// `range` names in a row that no list has, each made an empty list: as Mesa 22.3 hands them
// out, those after the greatest name ever made a list (though it was deleted since), and only
// where none are left there, the first row free from 1 on.
GLuint glGenLists(GLsizei range)
{
    if (refusedBetweenBeginEnd()) return 0;
    if (range < 0) {
        setError(GL_INVALID_VALUE);
        return 0;
    }
    if (range == 0) return 0;
    const auto used = [](GLuint name) { return lists.lists.count(name) || name == gs.listIndex; };
    const GLuint greatest = std::max(lists.highest, gs.listIndex);
    GLuint first = greatest + 1;
    if (first == 0 || GLuint(range) > ~GLuint(0) - greatest) first = 1;
    for (GLuint k = 0; k < GLuint(range);) {
        if (first + k == 0) return 0; // no such range left
        if (used(first + k)) {
            first += k + 1;
            k = 0;
        } else {
            ++k;
        }
    }
    for (GLuint k = 0; k < GLuint(range); ++k)
        define(first + k, {});
    return first;
}

void glDeleteLists(GLuint list, GLsizei range)
{
    if (refusedBetweenBeginEnd()) return;
    if (range < 0) return setError(GL_INVALID_VALUE);
    for (GLuint k = 0; k < GLuint(range); ++k)
        lists.lists.erase(list + k);
}

GLboolean glIsList(GLuint list)
{
    if (refusedBetweenBeginEnd()) return GL_FALSE;
    return lists.lists.count(list) ? GL_TRUE : GL_FALSE;
}

} // extern "C"
