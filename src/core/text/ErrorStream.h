#pragma once
// The graphics and audio library report failed loads on one shared error stream whose buffer
// is not safe to write from two threads at once. Decoding runs on several threads, so the
// stream is given a buffer that writes each piece whole to stderr under a lock. Called on the
// main thread before the first worker starts; later calls change nothing.
namespace game {

void useThreadSafeLibraryErrors();

} // namespace game
