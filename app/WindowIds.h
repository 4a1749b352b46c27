// The program's fixed window ids, the conversion-mode ids and the file list's column
// numbers. Panels find each other and address their events by these ids, so each one is
// written here once and nowhere else.
#pragma once

enum WindowId {
    // The main window and its panels.
    ID_MAIN_FRAME = 2000,
    ID_TITLE_BAR = 2001,
    ID_MENU_BAR = 2002,
    ID_TOOL_BAR = 2003,
    ID_MODE_BAR = 2004,
    ID_ROOT_PANEL = 2005,  // parent of every panel below
    ID_FILE_LIST = 2006,
    ID_OUTPUT_PANEL = 2007,
    ID_START_PANEL = 2010,

    // The title bar's children.
    ID_TITLE_CLOSE = 2011,
    ID_TITLE_MINIMIZE = 2012,
    ID_TITLE_LABEL = 2013,

    // The tool bar's buttons.
    ID_TOOL_ADD_FILE = 100,
    ID_TOOL_ADD_FOLDER = 101,
    ID_TOOL_DELETE = 102,
    ID_TOOL_CLEAR_ALL = 103,

    // The file list's grid and its commands (menu command ids; the menu bar, the tool bar
    // and the list's pop-up menu send them to the file list).
    ID_FILE_GRID = 2014,
    ID_ADD_FILE = 2015,
    ID_ADD_FOLDER = 2016,
    ID_CLEAR_ALL = 2017,
    ID_DELETE_ROWS = 2018,
    ID_MOVE_UP = 2019,
    ID_MOVE_DOWN = 2020,
    ID_CONVERT_SELECTED = 2021,

    // The output panel's controls.
    ID_BROWSE = 2022,
    ID_OPEN_FOLDER = 2023,
    ID_PATH_BOX = 2024,
    ID_OUTPUT_LABEL = 2024,  // the "Output Folder" label shares the path box's id
    ID_CUSTOM_RADIO = 2025,
    ID_SOURCE_RADIO = 2026,
    ID_MERGE_BOX = 2027,

    // The Start/Stop panel's buttons.
    ID_START_BUTTON = 2028,
    ID_STOP_BUTTON = 2029,

    // Dialogs.
    ID_UPDATE_DIALOG = 1012,
    ID_PROXY_DIALOG = 1013,  // also what it ends with after OK
    ID_PROXY_OK = 1014,
    ID_PROXY_CANCEL = 1015,
    ID_ABOUT_DIALOG = 301,
    ID_ABOUT_OK = 311,
    ID_ROUND_CLOSE = 101,  // a round dialog's close button, also what the dialog ends with
    ID_DIALOG_CLOSE = 2,   // the close button of the skinned dialog base

    // The PDF options dialog's buttons and its owner password box.
    ID_OPTION_OK = 1,
    ID_OPTION_CANCEL = 2,
    ID_OPTION_RESET = 3,
    ID_OPTION_OWNER = 4,

    // The update dialog's buttons.
    ID_UPDATE_CANCEL = 10,
    ID_UPDATE_OK = 11,

    // The control library's question box: its buttons, and what it ends with.
    ID_MESSAGE_OK = 50,
    ID_MESSAGE_CANCEL = 51,

    // The PDF-to-ePub mode dialog: its OK button (and what it ends with), mode choice and
    // "do not show again" box.
    ID_EPUB_OK = 5120,
    ID_EPUB_MODE = 5121,
    ID_EPUB_DONT_SHOW = 20,
};

// The conversion modes: each is the id of its button on the mode bar and the id of the
// EVT_TYPE_CHANGED event that installs it.
enum ConvertModeId {
    MODE_NONE = 0,
    MODE_TEXT = 333,
    MODE_WORD = 334,
    MODE_IMAGE = 335,
    MODE_MOBI = 337,
};

// The file list's columns, left to right.
enum ListColumn {
    COLUMN_FILE_NAME = 0,
    COLUMN_SIZE = 1,
    COLUMN_OUTPUT_TYPE = 2,
    COLUMN_OUTPUT_NAME = 3,
    COLUMN_STATUS = 4,
    LIST_COLUMN_COUNT = 5,
};
