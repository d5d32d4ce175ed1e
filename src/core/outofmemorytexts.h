// The numbers of the texts that tell the user that memory ran out (core/stringtable.h), named
// once for the command history, the window's command gate, the design view's drawing and its
// editors' drags, and the end of a tool-path job.
#pragma once

namespace OUT_OF_MEMORY_TEXT {
inline constexpr unsigned kTitle = 1369;          // "Not Enough Memory"
inline constexpr unsigned kCommand = 1370;        // "There was not enough memory for \"%1\"."
inline constexpr unsigned kCommandUndone = 1371;  // "It was undone: the drawing is as it was ..."
inline constexpr unsigned kUndo = 1372;  // "\"%1\" could not be undone: there was not enough ..."
inline constexpr unsigned kRedo = 1373;  // "\"%1\" could not be redone: there was not enough ..."
inline constexpr unsigned kStepKept = 1374;  // "The drawing and its history are as they were. ..."
inline constexpr unsigned kDrawing = 1375;   // "The drawing could not be drawn in the memory ..."
inline constexpr unsigned kCommandKept = 1376;  // "The drawing keeps what was changed before ..."
inline constexpr unsigned kDrag = 1377;         // "There was not enough memory for the drag: ..."
// The end of a tool-path job that could not be shown, as the job wrote its programs or none.
inline constexpr unsigned kJobEnd = 1378;  // "... A program it wrote is in the folder you chose."
inline constexpr unsigned kJobEndNoProgram = 1379;  // "... It wrote no program."
}  // namespace OUT_OF_MEMORY_TEXT
