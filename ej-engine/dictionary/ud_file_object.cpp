/*
 * Lets several threads use one open user dictionary by serialising work on its entries and
 * positions with one lock in the file object. The file object hands out cursors that hold a
 * counted reference to it, so the file stays open as long as a cursor lives. Cursors take that
 * same lock when they copy, read, step or release their position. The mutex is recursive, so a
 * caller that holds it through HoldEdits can still call these methods. Edits pass through
 * RefuseReadOnly first, which also moves the version that readers compare.
 */
#include "ej-engine/dictionary/ud_file_object.h"

#include "platform/com/hresult_error.h"
#include "platform/win32/errors.h"

namespace ej {

// True means that the groups differ. Content and PreferredPOS are compared first, then the five
// learning slots by index, so two groups with the same text still differ when, say,
// LearningCount[2] is 3 in one and 4 in the other.
bool UDEntryGroupsDiffer(const UDEntryInOSS_EX& a, const UDEntryInOSS_EX& b) {
    if (!a.IsSameContent(b) || a.PreferredPOS != b.PreferredPOS) return true;
    for (int i = 0; i < 5; ++i) {
        if (a.LearningCount[i] != b.LearningCount[i] || a.LearningFlags[i] != b.LearningFlags[i]) {
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------------------

UDFileCursor::UDFileCursor(std::shared_ptr<UDFileObject> file, UDFile_EX_50::Iterator position)
    : file_(std::move(file)), position_(std::move(position)) {}

// Clones the position rather than sharing it, so the copy steps on its own. position_ is filled in
// the body and not in the initialiser list because the lock must be held before the other's
// position is read.
UDFileCursor::UDFileCursor(const UDFileCursor& other) : file_(other.file_) {
    std::lock_guard guard(file_->lock_);
    position_ = other.position_->Clone();
}

UDFileCursor::~UDFileCursor() {
    // The index keeps a list of the positions that stand in it.
    std::lock_guard guard(file_->lock_);
    // Released here, under the guard, because implicit member destruction runs only after the
    // guard has let go. file_ is destroyed last, so the mutex outlives the unlock even when this
    // cursor holds the last reference.
    position_.reset();
}

UDEntryGroup UDFileCursor::Current() const {
    std::lock_guard guard(file_->lock_);
    // Checked under the same lock as the read, so no edit by another thread can move the position
    // to the end between the two.
    if (position_->AtEnd()) throw HResultError(DISP_E_BADINDEX);
    auto group = std::make_shared<UDEntryInOSS_EX>();
    position_->Current(*group);
    return group;
}

bool UDFileCursor::AtEnd() const {
    std::lock_guard guard(file_->lock_);
    return position_->AtEnd();
}

bool UDFileCursor::AtBegin() const {
    std::lock_guard guard(file_->lock_);
    return position_->AtBegin();
}

void UDFileCursor::Next() {
    std::lock_guard guard(file_->lock_);
    if (position_->AtEnd()) throw HResultError(DISP_E_BADINDEX);
    position_->Next();
}

void UDFileCursor::Prev() {
    std::lock_guard guard(file_->lock_);
    if (position_->AtBegin()) throw HResultError(DISP_E_BADINDEX);
    position_->Prev();
}

bool UDFileCursor::SameAs(const UDFileCursor& other) const {
    std::lock_guard guard(file_->lock_);
    // The files are compared first: the guard covers only this cursor's file, and the && keeps a
    // position in another file from being touched without its lock.
    return file_ == other.file_ && position_->SameAs(*other.position_);
}

std::size_t UDFileCursor::GetCount() const {
    std::lock_guard guard(file_->lock_);
    return position_->GetCount();
}

std::size_t UDFileCursor::GetPosition() const {
    std::lock_guard guard(file_->lock_);
    return position_->GetPosition();
}

void UDFileCursor::SetPosition(std::size_t n) {
    std::lock_guard guard(file_->lock_);
    // n equal to the count is accepted: with a count of 3, the values 0 to 3 pass and 4 throws.
    if (n > position_->GetCount()) throw HResultError(DISP_E_BADINDEX);
    position_->SetPosition(n);
}

// ---------------------------------------------------------------------------

UDFileMatchCursor::UDFileMatchCursor(std::shared_ptr<UDFileObject> file,
                                     UDFile_EX_50::InitialSubstringIterator position)
    : file_(std::move(file)),
      position_(std::make_unique<UDFile_EX_50::InitialSubstringIterator>(std::move(position))) {}

UDFileMatchCursor::UDFileMatchCursor(const UDFileMatchCursor& other) : file_(other.file_) {
    std::lock_guard guard(file_->lock_);
    position_ = std::make_unique<UDFile_EX_50::InitialSubstringIterator>(*other.position_);
}

// Copies file_ although this is a move, because the destructor of the other still locks
// file_->lock_ and would go through a null pointer if the reference had been taken. Resetting its
// emptied position_ then does nothing.
UDFileMatchCursor::UDFileMatchCursor(UDFileMatchCursor&& other) noexcept
    : file_(other.file_), position_(std::move(other.position_)) {}

UDFileMatchCursor::~UDFileMatchCursor() {
    std::lock_guard guard(file_->lock_);
    position_.reset();
}

UDEntryGroup UDFileMatchCursor::Current() const {
    std::lock_guard guard(file_->lock_);
    if (position_->AtEnd()) throw HResultError(DISP_E_BADINDEX);
    return position_->Group();
}

bool UDFileMatchCursor::AtEnd() const {
    std::lock_guard guard(file_->lock_);
    return position_->AtEnd();
}

void UDFileMatchCursor::Next() {
    std::lock_guard guard(file_->lock_);
    if (position_->AtEnd()) throw HResultError(DISP_E_BADINDEX);
    position_->Next();
}

bool UDFileMatchCursor::SameAs(const UDFileMatchCursor& other) const {
    std::lock_guard guard(file_->lock_);
    return file_ == other.file_ && position_->SameAs(*other.position_);
}

// ---------------------------------------------------------------------------

std::shared_ptr<UDFileObject> UDFileObject::Open(const std::string& fileName, bool create) {
    return std::make_shared<UDFileObject>(std::make_unique<UDFile_EX_50>(fileName, create));
}

UDFileObject::UDFileObject(std::unique_ptr<UDFile_EX_50> file) : file_(std::move(file)) {}

// shared_from_this needs an owning shared_ptr, which Open provides; without one it throws
// std::bad_weak_ptr, here and in the other methods that return cursors.
UDFileCursor UDFileObject::GetIterator() {
    std::lock_guard guard(lock_);
    return {shared_from_this(), file_->Begin()};
}

UDFileCursor UDFileObject::GetIteratorAt(const std::u16string& word) {
    std::lock_guard guard(lock_);
    return {shared_from_this(), file_->GetIteratorAt(word)};
}

UDFileCursor UDFileObject::FindFrom(const std::u16string& word, bool* longerKeys) {
    std::lock_guard guard(lock_);
    return {shared_from_this(), file_->FindFrom(word, longerKeys)};
}

UDFileMatchCursor UDFileObject::FindInitialSubstring(const std::u16string& word, bool* longerKeys) {
    std::lock_guard guard(lock_);
    return {shared_from_this(), file_->FindInitialSubstring(word, longerKeys)};
}

void UDFileObject::FindValidGroups(std::u16string_view word, std::vector<UDEntryGroup>& out,
                                   bool* longerKeys) {
    std::lock_guard guard(lock_);
    file_->FindValidGroups(word, out, longerKeys);
}

UDKeyScreen::Answer UDFileObject::FindKey(std::u16string_view word) {
    std::lock_guard guard(lock_);
    return file_->FindKey(word);
}

UDKeyScreen::Answer UDFileObject::ScreenWord(std::string_view word) {
    std::lock_guard guard(lock_);
    return file_->ScreenWord(word);
}

bool UDFileObject::MayBeginKey(std::string_view ascii) {
    // Most texts the walk asks for are longer than every key.
    if (!file_->MayBeginKeyOfLength(ascii.size())) return false;
    std::lock_guard guard(lock_);
    return file_->MayBeginKey(ascii);
}

// Callers already hold lock_, which guards version_ too. The version moves before the edit is
// tried, so an edit that then throws still counts as a change to readers, while a refusal for a
// read-only file leaves it as it was.
void UDFileObject::RefuseReadOnly() {
    if (!file_->IsModifiable()) throw HResultError(E_ACCESSDENIED);
    ++version_;
}

std::uint64_t UDFileObject::Version() {
    std::lock_guard guard(lock_);
    return version_;
}

UDFileCursor UDFileObject::AddEntry(const UDEntryInOSS_EX& entry) {
    std::lock_guard guard(lock_);
    RefuseReadOnly();
    return {shared_from_this(), file_->AddEntry(entry)};
}

UDFileCursor UDFileObject::DeleteEntry(const UDEntryInOSS_EX& entry) {
    std::lock_guard guard(lock_);
    RefuseReadOnly();
    return {shared_from_this(), file_->DeleteEntry(entry)};
}

UDFileCursor UDFileObject::ReplaceEntry(const UDEntryInOSS_EX& oldEntry,
                                        const UDEntryInOSS_EX& newEntry) {
    std::lock_guard guard(lock_);
    RefuseReadOnly();
    return {shared_from_this(), file_->ReplaceEntry(oldEntry, newEntry)};
}

bool UDFileObject::IsModifiable() {
    std::lock_guard guard(lock_);
    return file_->IsModifiable();
}

std::uint32_t UDFileObject::GetFileSize() {
    std::lock_guard guard(lock_);
    return file_->GetFileLength();
}

std::uint32_t UDFileObject::GetEntryCount() {
    std::lock_guard guard(lock_);
    return file_->GetEntryCount();
}

void UDFileObject::Save() {
    std::lock_guard guard(lock_);
    // A file with nothing pending is left as it is, so a Save after mere lookups makes no Close
    // call.
    if (file_->IsDirty()) file_->Close();
}

}  // namespace ej
