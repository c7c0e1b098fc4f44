#pragma once
// A move of two sub activities made on disk as soon as it is made in the sub menu view:
// the batch files renamed and the setup and password files written (each with its copy in
// the alternate directory), with a record beside them that lets the next start of any
// program finish the move should this one be stopped half way.
#include <vector>

#include "framework/files/setup.h"
#include "utilities/state.h"

namespace vk::utilities {

enum class MoveOnDisk {
    kDone,
    kUndone,  // nothing on disk changed, or what changed was put back
};

// The setup and password files as the program would write them now, with their copies.
std::vector<FileText> move_file_texts(const UtilitiesState& st);

// Called once sub activities source and destination of main_code have exchanged entries
// in memory; `before` is move_file_texts from before the exchange. kUndone tells the
// caller to put the entries back. When the files can be neither finished nor put back (a
// disk that fills up half way), the DosError is thrown: the record stays, and the next
// start finishes the move.
MoveOnDisk write_move(UtilitiesState& st, char main_code, int source, int destination,
                      const std::vector<FileText>& before);

}  // namespace vk::utilities
