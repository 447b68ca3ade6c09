#pragma once

// One build of the main program serves two editions: the maker's own and the Velko edition.
// The settings file chooses one at start-up; the tester link, the pictures and the reports
// follow it.
enum class Edition { Own, Velko };
