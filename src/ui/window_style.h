// The window styles the dialog and frame bases give their toolkit windows:
// whatever the caller asks, skinned windows never get a resize border or a
// maximise box, and always clip their children.
#pragma once

// Dialogs: clip children, no automatic parent; no resize border, no
// maximise box. The caller's other bits stay.
long dialog_window_style(long requested);
// Frames: clip children, tab traversal; no resize border, no maximise box.
long frame_window_style(long requested);
// Frames also keep command events from travelling on to a parent window.
long frame_extra_style(long requested_extra);
