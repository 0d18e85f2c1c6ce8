#pragma once
// The main window's command table: one row per command id with the name of the handler that
// runs it, the group of commands that handler belongs to, the enabler that decides its menu
// item and the route by which the frame finds the handler. The rows of named commands come from
// the command records (commandrecords.h), as do the menus and keys DescribeCommand joins to
// them. Handlers bind to their ids on the command router.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

// Who carries out a command.
enum class HandlerGroup : std::uint8_t {
  FileCommands,    // the file handler
  Routing,         // done in the routing layer itself
  Help,            // help documents
  SelectionEdits,  // hide, show, deselect, tuplets
  AutoLayout,
  Clipboard,  // cut, copy, paste, MIDI filters
  AboutAndDebug,
  SongTransforms,  // quantise, transpose, shift, compress
  MetafileExport,
  MidiImport,
  Settings,          // page set-up, display, layout, composition info
  FileLocations,     // folders and statistics
  UndoAndSelection,  // undo, redo, select, clear, edit selected
  UserPreferences,
  Transport,  // play, record, metronome, devices
  NoteEntry,
  Visibility,  // tools, palettes, bars
  Printing,
  Tracks,
  Navigation,   // pages, zoom, cursor
  ModeToggles,  // snap, handles, spacing, divisions
  AddStave,
  NoEffect,     // reserved ids and commands that do nothing
  Application,  // Exit: the application closes the main window
  None,         // an enabler without a handler
};

// How a menu item is enabled, checked and named.
enum class EnablerKind : std::uint8_t {
  None,         // the toolkit's default
  FileCommand,  // the file handler's rule
  AlwaysEnabled,
  Idle,
  HasSelection,
  CanPaste,
  Undo,
  Redo,
  Play,
  Pause,
  Record,
  AlwaysChecked,
  ToolCheck,     // check mark: the current tool is the row's tool
  PaletteCheck,  // check mark: the palette is visible
  BarCheck,      // check mark: the bar is visible
  ZoomInCheck,   // check mark: the zoom-in tool is current
  AutoRepeatCheck,
  BlackAndWhiteCheck,
  DebugCommand,    // check mark: the display draws through the renderer
  DebugUnchanged,  // leaves the item as it is
};

// Where the frame finds the handler. Map entries come first and shadow table entries.
enum class Route : std::uint8_t {
  Map,               // the frame's command map (file commands)
  DebugMap,          // the command map, only with a debug level
  Table,             // the frame's own table
  TableAndDebugMap,  // the table; with a debug level a map entry without effect shadows it
  Application,       // the application object
};

struct CommandRow {
  int id = 0;
  std::string_view handler;  // the handler's name, for messages; empty when it has none
  HandlerGroup group = HandlerGroup::None;
  EnablerKind enabler = EnablerKind::None;
  Route route = Route::Table;
};

// Every row, in ascending id order: the commands of commandrecords.h, then the ids without one.
[[nodiscard]] std::span<const CommandRow> CommandTable();
[[nodiscard]] const CommandRow* FindCommand(int id);

// A row with the columns the menus and keys give it.
struct CommandDescription {
  CommandRow row;
  std::string menuText;           // "&Undo\tCtrl+Z"; empty without a menu-bar item
  std::string contextMenuText;    // the pointer tool's menu; empty when it has none
  std::vector<std::string> keys;  // table 1000, in table order
};

[[nodiscard]] std::optional<CommandDescription> DescribeCommand(int id);

// Whether the command's enabler sets a check mark: its menu item must be one that can carry
// one. False for an id without a row.
[[nodiscard]] bool ShowsCheckMark(int id);

}  // namespace qv
