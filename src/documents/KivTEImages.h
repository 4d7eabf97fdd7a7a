// The command images, drawn by the program itself, by their fixed indexes.
#pragma once

#include <QIcon>

namespace KivTEImages {
enum Index {
    New = 0,
    Open = 1,
    Save = 2,
    SaveAs = 3,
    Undo = 4,
    Redo = 5,
    Find = 6,
    FindNext = 7,
    FindPrev = 8,
    Print = 9,
    Close = 10,
    PrinterSetup = 11,
    TileHorz = 15,
    TileVert = 16,
    Cascade = 17,
};

// The image at an index; a null icon for an index without one.
QIcon image(int index);
// The program's own icon.
QIcon applicationIcon();
} // namespace KivTEImages
