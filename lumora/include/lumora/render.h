/// @file
/// Rendering support: camera-facing billboards and sprite-sheet cells, projection and clear
/// set-up, lights and face state, plane normals and textured vertex pairs.
#pragma once

#include <cstdint>

#include "lumora/types.h"
#include "lumora/export.h"

LUMORA_API_BEGIN

namespace Lumora {

// ---- billboards and sprite-sheet cells -----------------------------------------------------

/// Working record of FindCharacter: the grid and the cell's lower-left texture corner.
struct TGLFX_3DAnimation {
    int32_t Rows;    ///< cells across the sheet
    int32_t Columns; ///< cells down the sheet
    TGLVector V;     ///< the cell's lower-left texture corner (X = s, Y = t; Z unused)
    float Pos;       ///< unused
};

extern bool LockViewModelScale; ///< billboards shrink by 0.1 while set; LockViewModelScaleOff clears

/// Starts a billboard: saves the model-view matrix, moves to (X, Y, Z) and drops the
/// matrix's rotation and scale, so that what follows faces the viewer (scaled by 0.1 while
/// LockViewModelScale is set). Pair it with LockViewModelEnd.
void LockViewModelBegin(float X, float Y, float Z);
/// Ends a billboard: restores the model-view matrix LockViewModelBegin saved.
void LockViewModelEnd();
/// Clears LockViewModelScale, so billboards keep their size.
void LockViewModelScaleOff();
/// Draws one textured square of half-sides SX and SY in the z = 0 plane, centred at (X, Y),
/// showing cell (PX, PY) of a sprite sheet of Rows cells across and Columns cells down
/// (cell (0, 0) at the sheet's top-left corner; larger cell numbers wrap on a repeating
/// texture). Negative half-sides draw the square turned by half a turn.
void FindCharacter(float X, float Y, float PX, float PY, float SX, float SY, int32_t Rows,
                   int32_t Columns);

// ---- projection and clear set-up -----------------------------------------------------------

extern float OffX; ///< Height div Width less 2.05; written by OpenGL_I2D
extern float OffY; ///< Height div Width less 1.45; written by OpenGL_I2D

/// Sets up the 3D view of the whole window: a 45-degree perspective out to the far plane
/// Depth (also the depth buffer's clear value), the clear colour (alpha first), depth test,
/// blending factors (GL_SRC_ALPHA, GL_ONE), a half-transparent white current colour, and
/// identity model-view matrix.
void OpenGL_Init(double Depth, double A, double R, double G, double B);
/// Sets up a flat orthographic view 4 units wide with the clear colour (alpha first), and
/// OffX and OffY for placing 2D things; nothing happens for a zero-wide window.
void OpenGL_I2D(double A, double R, double G, double B);

// ---- lights and face state -----------------------------------------------------------------

extern float AmbientLight[4];  ///< ambient colour (RGBA) SetGLLight gives; set by programs
extern float DiffuseLight[4];  ///< diffuse colour (RGBA) SetGLLight gives; set by programs
extern float SpecularLight[4]; ///< specular colour (RGBA) SetGLLight gives; set by programs
extern float LightPosition[4]; ///< last position handed to GL by SetGLLight or PutGLPointLight

/// Gives GL light nLight (GL_LIGHT0...) the colours AmbientLight, DiffuseLight and
/// SpecularLight and the homogeneous position (L0, L1, L2, L3), and switches lighting and
/// that light on.
void SetGLLight(uint32_t nLight, float L0, float L1, float L2, float L3);
/// Moves light nLight to (LX, LY, LZ, LVal) in the current model-view frame; a Size other
/// than 0 also draws a point of that many pixels where it is.
void PutGLPointLight(uint32_t nLight, float Size, float LX, float LY, float LZ, float LVal);
/// Two-sided lighting on: back faces are lit with their own side's normal.
void TwoSideOn();
/// Two-sided lighting off.
void TwoSideOff();
/// Face state for solid scenes: back faces culled, counter-clockwise faces in front.
void SetGLRefractive();

// ---- normals and textured vertex pairs -----------------------------------------------------

extern double FNormal[4]; ///< last unit normal from FindNormal, x y z at [1] [2] [3]; [0] unused

/// The unit normal of the plane through V1, V2 and V3, into FNormal (its sign by the
/// winding V1, V2, V3).
void FindNormal(double V1X, double V1Y, double V1Z, double V2X, double V2Y, double V2Z, double V3X,
                double V3Y, double V3Z);
/// Sends two vertices (X1, Y1, Z1) and (X2, Y2, Z2), each after its texture coordinate
/// (TX1, TY1) and (TX2, TY2) when Texture is set, inside the caller's glBegin/glEnd.
void LineFree(float TX1, float TY1, float TX2, float TY2, float X1, float Y1, float Z1, float X2,
              float Y2, float Z2, bool Texture);

} // namespace Lumora

LUMORA_API_END
