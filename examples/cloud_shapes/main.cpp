// The cloud module in a program of its own: one cloud layer in a window, seeded in one of
// three shapes (a tall tower, a thin wide sheet, a round puff) by InitClouds' stretch and
// size arguments. Space seeds the next shape, 1 to 7 choose the cloud type, the left and
// right arrows spin the cloud while held; Escape or the close box ends the program.
//
//   cloud_shapes [SPRITE_SHEET.tga]
//
// The sprite sheet is the library's CloudsParticles4.tga unless another one is named.
#include <GL/gl.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "lumora/render.h"
#include "lumora/textures.h"
#include "lumora/window.h"
#include "lumora/platform/files.h"
#include "lumora/platform/win32.h"
#include "lumora/zeph_games/clouds.h"

#ifndef CLOUD_SHAPES_SPRITE_SHEET
#error "CLOUD_SHAPES_SPRITE_SHEET must name the sprite sheet used when none is given"
#endif

using namespace Lumora;
using namespace Zeph_Games;
using namespace platform;

namespace {

const char* const TITLE = "Lumora cloud shapes";

// One shape of cloud: the InitClouds arguments that make it.
struct TCloudShape {
    const char* Name;
    int32_t Emitters;
    float Radius;     // scale of the emitters' distance from the centre
    float SX, SY, SZ; // stretch along x, y (up) and z
    float AddVolume;  // widens the range of billboard sizes
};

constexpr TCloudShape Shapes[] = {
    {"tower", 420, 4.0f, 0.7f, 3.2f, 0.7f, 1.0f},
    {"sheet", 600, 6.0f, 2.6f, 0.15f, 2.6f, 3.5f},
    {"puff", 260, 3.0f, 1.0f, 1.0f, 1.0f, 0.5f},
};
constexpr int32_t ShapeCount = sizeof Shapes / sizeof Shapes[0];
constexpr int32_t MaxEmitters = 600; // the most any shape seeds

constexpr int32_t SHEET_ROWS = 8, SHEET_COLUMNS = 4; // cells across and down the sheet
constexpr int32_t SPRITE_SLOT = 0;
constexpr double SCENE_DEPTH = 100.0;
constexpr double SKY_R = 0.47, SKY_G = 0.73, SKY_B = 1.0;
constexpr float EYE_DISTANCE = 30.0f;
constexpr float EYE_HEIGHT = 6.0f; // the eye looks at the middle of a tower from above
constexpr float EYE_TILT = 12.0f;  // degrees
constexpr float SPIN_STEP = 1.5f;  // degrees per frame while an arrow is held
constexpr auto FRAME_PAUSE = std::chrono::milliseconds(10);

TGLFX_Particle Layer[MaxEmitters]; // the cloud layer, reseeded by SeedShape
int32_t Shape = 0;                 // index into Shapes; written by SeedShape
int32_t CloudType = CLOUD_NORMAL;  // written by the digit keys
float Spin = 0.0f;                 // turn about the vertical axis; written by the arrows

void ShowTitle() {
    const std::string title = std::string(TITLE) + " - " + Shapes[Shape].Name + " (type " +
                              std::to_string(CloudType + 1) + ")";
    platform::SetWindowTextA(HWindow, title.c_str());
}

void SeedShape(int32_t index) {
    Shape = index;
    const TCloudShape& s = Shapes[index];
    InitClouds(Layer, s.Emitters, s.Radius, s.SX, s.SY, s.SZ, s.AddVolume);
    ShowTitle();
}

// True once per press: the key is down now and was not at the last look.
bool Pressed(int32_t key, bool (&wasDown)[256]) {
    const bool down = SetKey[key] != 0;
    const bool pressed = down && !wasDown[key];
    wasDown[key] = down;
    return pressed;
}

void HandleKeys() {
    static bool wasDown[256] = {};
    if (Pressed(VK_SPACE, wasDown)) SeedShape((Shape + 1) % ShapeCount);
    for (int32_t type = CLOUD_BRIGHT; type <= CLOUD_DARK; ++type) {
        if (Pressed('1' + type, wasDown) && type != CloudType) {
            CloudType = type;
            ShowTitle();
        }
    }
    if (SetKey[VK_LEFT]) Spin -= SPIN_STEP;
    if (SetKey[VK_RIGHT]) Spin += SPIN_STEP;
}

void DrawFrame() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    glTranslatef(0.0f, -EYE_HEIGHT, -EYE_DISTANCE);
    glRotatef(EYE_TILT, 1.0f, 0.0f, 0.0f);
    glRotatef(Spin, 0.0f, 1.0f, 0.0f);
    glColor3f(1.0f, 1.0f, 1.0f);
    TextureOn();
    TextureTGASelectID(SPRITE_SLOT);
    GenClouds(Layer, CloudType, SHEET_ROWS, SHEET_COLUMNS);
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 2) {
        std::fprintf(stderr, "usage: %s [SPRITE_SHEET.tga]\n", argv[0]);
        return 2;
    }
    const char* sheet = argc == 2 ? argv[1] : CLOUD_SHAPES_SPRITE_SHEET;
    // The texture slots skip a missing file without a word; say so here instead of
    // drawing untextured squares.
    if (!platform::FileExists(sheet)) {
        std::fprintf(stderr, "cloud_shapes: no sprite sheet at %s\n", sheet);
        return 1;
    }

    OGLWindowSetting(ARROW, "", GENERIC, "");
    CreateOGLWindow(TITLE, 640, 480, 32, false); // ends the process if it cannot
    OpenGL_Init(SCENE_DEPTH, 0.0, SKY_R, SKY_G, SKY_B);
    TextureLoadTGAID(sheet, SPRITE_SLOT);
    if (TextureTGA2[SPRITE_SLOT].TexID == 0) { // the reader has shown why
        DeleteOGLWindow();
        return 1;
    }
    SeedShape(0);

    do {
        SetGLMsg();
        HandleKeys();
        DrawFrame();
        platform::SwapBuffers(DCWindow);
        std::this_thread::sleep_for(FRAME_PAUSE);
    } while (Active);
    DeleteOGLWindow();
    return 0;
}
