/// @file
/// Shared records and helpers of the library: vectors, the particle and emitter records,
/// and the program's one pseudo-random sequence.
#pragma once

#include <cstdint>

#include "lumora/export.h"

LUMORA_API_BEGIN

/// The library: window, GL context and input, rendering support, textures, image buttons.
namespace Lumora {

/// A point or direction in single precision.
struct TGLVector {
    float X; ///< across
    float Y; ///< up
    float Z; ///< towards the viewer
};
using TGLVertex = TGLVector; ///< a vertex, laid out as a vector

/// Three doubles narrowed to single precision.
TGLVector GLVector(double X, double Y, double Z);

/// The program's one pseudo-random sequence, from the same fixed seed on every run, so every
/// run seeds the same clouds. Reals and integers draw from the same sequence.
/// @{
double Random();               ///< uniform in [0, 1)
int32_t Random(int32_t Range); ///< uniform in [0, Range); 0 when Range <= 0
float RandomF(float Range);    ///< Random / 0.9 * Range, in extended precision
/// @}
/// Puts the sequence back to its start (tests and tools that replay a run).
void RandomReset();

constexpr int32_t MAXPARTICLE = 5000; ///< highest particle-slot index of an emitter

/// One particle slot of an emitter. Nothing in the library seeds, moves or draws particle
/// slots; they keep the record's shape for programs of their own.
struct TGLParticle {
    /// Life, fade, colour, position, speed and whether the slot is in use.
    /// @{
    float LifeSpan;
    float Fade;
    float R, G, B, A;
    float PosX, PosY, PosZ;
    float SpeedX, SpeedY, SpeedZ;
    bool Active;
    /// @}
};
static_assert(sizeof(TGLParticle) == 52);

/// One emitter; a cloud layer is an array of them whose emitter count lives in element 0's
/// MaxObj. Only Pos, Size, Ang, Fade (and MaxObj of element 0) are ever written.
struct TGLFX_Particle {
    TGLParticle P[MAXPARTICLE + 1]; ///< particle slots, never touched by the library
    TGLVector Pos; ///< centre relative to the layer's origin; written by seeding, read by drawing
    float Size;    ///< half the billboard's side in eye-space units; may be zero or negative
    float Ang;     ///< turn of the billboard about the viewing direction, whole degrees -179..180
    /// Not used by the library.
    /// @{
    int32_t RX, RY, RZ;
    int32_t Max;
    /// @}
    int32_t MaxObj; ///< in element 0 only: the number of seeded emitters; 0 elsewhere
    /// Not used by the library.
    /// @{
    int32_t Ground;
    float LifeSpan;
    /// @}
    float Fade; ///< the distance sample that seeding placed the emitter with
    /// Not used by the library.
    /// @{
    float R, G, B, A;
    TGLVector Offset, Gravity, Speed;
    bool Texture;
    char* TexImage;
    /// @}
};

} // namespace Lumora

LUMORA_API_END
