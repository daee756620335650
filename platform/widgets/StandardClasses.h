#pragma once
// The window library's own classes that form files name (labels, edits, images, dialogs ...).
void RegisterStandardClasses();
