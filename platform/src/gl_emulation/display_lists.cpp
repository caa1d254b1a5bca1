// Display lists: the calls GL 1.1 compiles, recorded with their arguments as they were
// given (pixels of a glTexImage2D included), and run again in order. The calls GL does not
// compile (names, client state, queries) run at once even while a list is made.
#include <cstdint>

#include "gl_emulation_internal.h"

namespace platform::gl_emulation {

bool Recorded(ListCall call) {
    GlEmulationState& g = g_glEmulation;
    // What a list runs while another is compiled is not recorded again: the call that ran
    // it was.
    if (g.compiling == 0 || g.listDepth > 0) return false;
    g.recording.push_back(std::move(call));
    return g.listMode == GL_COMPILE;
}

GLuint GenLists(GLsizei range) {
    if (OutsideBeginEndOnly() || !CountValid(range) || range == 0) return 0;
    GlEmulationState& g = g_glEmulation;
    // The first run of range unused names from nextList up.
    GLuint first = g.nextList;
    for (GLuint name = first; name - first < static_cast<GLuint>(range); ++name) {
        if (name == 0) { // past the last name: none left
            SetError(GL_OUT_OF_MEMORY);
            return 0;
        }
        if (g.lists.count(name)) first = name + 1;
    }
    for (GLuint i = 0; i < static_cast<GLuint>(range); ++i)
        g.lists[first + i];
    g.nextList = first + static_cast<GLuint>(range);
    return first;
}

void NewList(GLuint list, GLenum mode) {
    if (OutsideBeginEndOnly()) return;
    GlEmulationState& g = g_glEmulation;
    if (list == 0) {
        SetError(GL_INVALID_VALUE);
        return;
    }
    if (mode != GL_COMPILE && mode != GL_COMPILE_AND_EXECUTE) {
        SetError(GL_INVALID_ENUM);
        return;
    }
    if (g.compiling) {
        SetError(GL_INVALID_OPERATION);
        return;
    }
    g.compiling = list;
    g.listMode = mode;
    g.recording.clear();
}

void EndList() {
    if (OutsideBeginEndOnly()) return;
    GlEmulationState& g = g_glEmulation;
    if (!g.compiling) {
        SetError(GL_INVALID_OPERATION);
        return;
    }
    // The list's earlier calls stay until now: a list may call its old self.
    g.lists[g.compiling] = std::exchange(g.recording, {});
    g.compiling = 0;
}

void CallList(GLuint list) {
    GL_EMULATION_RECORD(CallList(list));
    GlEmulationState& g = g_glEmulation;
    // GL stops a chain of lists calling lists at its nesting limit, so a list that calls
    // itself ends.
    if (g.listDepth >= MaxListNesting) return;
    const auto it = g.lists.find(list);
    if (it == g.lists.end()) return;
    // Nothing a list holds can change the lists (glNewList and glDeleteLists are never
    // compiled), so its calls stay where they are while they run.
    ++g.listDepth;
    for (const ListCall& call : it->second)
        call();
    --g.listDepth;
}

void DeleteLists(GLuint list, GLsizei range) {
    if (OutsideBeginEndOnly() || !CountValid(range)) return;
    GlEmulationState& g = g_glEmulation;
    const auto first = g.lists.lower_bound(list);
    const uint64_t end = static_cast<uint64_t>(list) + static_cast<uint64_t>(range);
    const auto last =
        end > UINT32_MAX ? g.lists.end() : g.lists.lower_bound(static_cast<GLuint>(end));
    g.lists.erase(first, last);
}

GLboolean IsList(GLuint list) {
    if (OutsideBeginEndOnly()) return GL_FALSE;
    return g_glEmulation.lists.count(list) ? GL_TRUE : GL_FALSE;
}

} // namespace platform::gl_emulation
