#pragma once
#include <QIcon>
#include <QPixmap>

// The lists' 16x16 artwork: the small images of rows and headers, the
// state images, and the toolbar icons in colour and in grey. Indexes are
// those the rest of the program speaks of (row image 4 is the add-new row).
namespace ListImages {

enum SmallImage {
    Client = 0,
    Case = 1,
    Deadline = 2,
    Hearing = 3,
    AddNew = 4,
    SortDescending = 5, // triangle pointing up
    Empty = 6,
    SortAscending = 7, // triangle pointing down
    Check = 8,
    Filing = 9,
    Template = 10,
    SmallImageCount = 11
};

enum StateImage { ObligationsOpen = 0, DueNow = 1, StateImageCount = 2 };

enum ToolbarImage {
    TbAdd = 0,
    TbDelete = 1,
    TbClient = 2,
    TbCase = 3,
    TbDeadline = 4,
    TbHearing = 5,
    TbFiling = 6,
    TbSearch = 7,
    ToolbarImageCount = 8
};

QPixmap smallImage(int index); // null for an index out of range
QPixmap stateImage(int index); // null for an index out of range
QPixmap toolbarImage(int index, bool grey);

// Grey at rest, in colour under the mouse (toolbar buttons).
QIcon toolbarIcon(int index);
// Colour only (actions and the popup menu).
QIcon actionIcon(int index);

// The image at the front of a row's first cell: the state image (or a
// blank of the same size) followed by the row image, 32x16.
QPixmap rowDecoration(int rowImage, int stateImage);

} // namespace ListImages
