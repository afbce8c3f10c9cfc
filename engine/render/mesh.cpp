/*
 * Packs a mesh's separate arrays into one interleaved vertex buffer and hands it to OpenGL on
 * first use. Apply only marks the data dirty; Bind creates the GL objects when there are none and
 * refills them when dirty, so both need a current context. Upload binds too, then may drop the
 * arrays, after which the counts come from saved numbers.
 */
#include "engine/render/mesh.h"

#include "engine/render/gpu.h"

#include <epoxy/gl.h>
#include <glm/gtc/packing.hpp>

namespace engine::render {

namespace {
// 28 bytes a vertex in the driver, not 48: a normal needs no more than ten bits an axis for the
// lighting of a flat-shaded face, nor a colour more than eight a channel for the screen's.
struct Vertex {
    glm::vec3 position;
    uint32_t normal;  // signed 10:10:10 (and 2 unused bits), x in the low bits
    uint32_t color;   // RGBA, a byte each
    glm::vec2 uv;
};
static_assert(sizeof(Vertex) == 28);
}  // namespace

Mesh::~Mesh() {
    // GL names can be deleted only while a context is current; without one the calls are skipped.
    if (vao_ && gpu::ContextCurrent()) {
        glDeleteVertexArrays(1, &vao_);
        glDeleteBuffers(1, &vbo_);
        glDeleteBuffers(1, &ibo_);
    }
}

void Mesh::Apply() {
    // The arrays count as the source of truth again, so after Upload has freed them, refill them
    // all before calling Apply.
    readable_ = true;
    bounds_ = Bounds{};
    for (const auto& p : positions) bounds_.Encapsulate(p);
    dirty_ = true;
}

void Mesh::Upload() {
    // Must come first: it copies the arrays to the driver before they are freed below.
    Bind();
    if (readable || !readable_) return;
    vertexCount_ = positions.size();
    indexCount_ = indices.size();
    readable_ = false;
    // Swapping with an empty vector releases the memory, where clear() would keep the capacity.
    std::vector<glm::vec3>().swap(positions);
    std::vector<glm::vec3>().swap(normals);
    std::vector<glm::vec4>().swap(colors);
    std::vector<glm::vec2>().swap(uvs);
    std::vector<uint32_t>().swap(indices);
}

void Mesh::Bind() const {
    if (!vao_) {
        glGenVertexArrays(1, &vao_);
        glGenBuffers(1, &vbo_);
        glGenBuffers(1, &ibo_);
        glBindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        // The vertex array object remembers this index buffer binding, so it must be bound while
        // vao_ is.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
        const auto stride = static_cast<GLsizei>(sizeof(Vertex));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(Vertex, position));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 4, GL_INT_2_10_10_10_REV, GL_TRUE, stride,
                              (void*)offsetof(Vertex, normal));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              (void*)offsetof(Vertex, color));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(Vertex, uv));
    }
    glBindVertexArray(vao_);
    if (!dirty_) return;
    std::vector<Vertex> v(positions.size());
    for (size_t i = 0; i < v.size(); ++i) {
        v[i].position = positions[i];
        const glm::vec3 n = i < normals.size() ? normals[i] : glm::vec3(0, 1, 0);
        v[i].normal = glm::packSnorm3x10_1x2(glm::vec4(n, 0));
        v[i].color = glm::packUnorm4x8(i < colors.size() ? colors[i] : glm::vec4(1));
        v[i].uv = i < uvs.size() ? uvs[i] : glm::vec2(0);
    }
    // Unlike the index buffer, this binding is not part of the vertex array, so it is set again
    // before filling.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(Vertex)), v.data(),
                 GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 4),
                 indices.data(), GL_STATIC_DRAW);
    dirty_ = false;
}

}  // namespace engine::render
