/*
 * Makes a sub activity move on disk in steps that can be finished or undone. write_move plans the
 * batch file exchanges, stores the plan and the new file texts as a record, exchanges the batch
 * files and then rewrites the setup and password files. A failed rewrite goes to undo_move, which
 * works from the same record and the caller's earlier texts.
 */
#include "utilities/move_files.h"

#include "framework/files/move_record.h"
#include "framework/files/passwords.h"
#include "platform/dos_error.h"
#include "utilities/batch_files.h"
#include "utilities/form_exit.h"

namespace vk::utilities {

namespace {

// Puts the batch files back and the files already written back to what they held, then
// drops the record. A step that fails is thrown, and the record stays.
void undo_move(DosFs& disk, const MoveRecord& record, std::size_t written,
               const std::vector<FileText>& before) {
    undo_exchanges(disk, record.exchanges, record.exchanges.size());
    for (std::size_t j = 0; j < written; ++j) {
        // Old texts are found by name, so before need not be in the record's order.
        for (const FileText& old : before) {
            if (old.name == record.files[j].name)
                disk.rewrite_file(old.name, old.text, FileAccess::kOwnerOnly);
        }
    }
    disk.delete_file(kMoveRecordFile);
}

}  // namespace

std::vector<FileText> move_file_texts(const UtilitiesState& st) {
    std::vector<FileText> files = utilities_setup_texts(st);
    for (FileText& f :
         password_file_texts(st.rt.machine.disk, st.setup, st.passwords, st.rt.machine.scrambler)) {
        files.push_back(std::move(f));
    }
    return files;
}

MoveOnDisk write_move(UtilitiesState& st, char main_code, int source, int destination,
                      const std::vector<FileText>& before) {
    DosFs& disk = st.rt.machine.disk;
    MoveRecord record;
    try {
        auto plan = plan_move(disk, st.setup, st.main_on_alternate, main_code, source, destination);
        if (!plan) return MoveOnDisk::kUndone;
        record.exchanges = std::move(*plan);
        // The entries are already exchanged in memory, so these texts hold the new state while
        // before holds the old one.
        record.files = move_file_texts(st);
        // Until the record stands, nothing has changed.
        disk.rewrite_file(kMoveRecordFile, format_move_record(record), FileAccess::kOwnerOnly);
    } catch (const DosError&) {
        return MoveOnDisk::kUndone;
    }
    if (!exchange_all(disk, record.exchanges)) {
        disk.delete_file(kMoveRecordFile);
        return MoveOnDisk::kUndone;
    }
    for (std::size_t i = 0; i < record.files.size(); ++i) {
        try {
            disk.rewrite_file(record.files[i].name, record.files[i].text, FileAccess::kOwnerOnly);
        } catch (const DosError&) {
            // i counts the files finished so far: a failure at files[2] restores files[0] and
            // files[1].
            undo_move(disk, record, i, before);
            return MoveOnDisk::kUndone;
        }
    }
    // Deleted last, since until then the record is what lets a stopped move be finished.
    disk.delete_file(kMoveRecordFile);
    return MoveOnDisk::kDone;
}

}  // namespace vk::utilities
