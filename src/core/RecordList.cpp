/*
 * Keeps records ordered by due date while sorting as little as possible. Near dates sit in a
 * sorted front, split into passed_ and a descending ahead_; later ones wait unsorted in a ring of
 * time-slice buckets, then in one far chain; records at the maximum date are just bits in a
 * bitmap. Reading a position pulls slices into the front on demand. Date changes are queued and
 * take effect when the next read begins, so an entry is found by the date it was filed under. A
 * walk in instalments works from copies of this structure, while places stay fixed until it ends.
 */
#include "core/RecordList.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <iterator>
#include <limits>

namespace thornvale {
namespace {

// Being the largest value, it loses to a real slice in std::min, so an empty far run needs no
// separate test.
constexpr std::int64_t kNoFarSlice = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kSleepTicks = DateTime::kMaxTicks;

}  // namespace

RecordList::RecordList() : heads_(static_cast<std::size_t>(kSlices), kNoPlace), farFirstSlice_(kNoFarSlice) {}

// Records are shared and may outlive the list, so their back pointers have to be reset before it
// goes.
RecordList::~RecordList() {
    Clear();
}

// Returns false, changing nothing, when the record is already in this list. The pointer must not
// be null.
bool RecordList::Add(const std::shared_ptr<BaseData>& record) {
    if (record->list_ == this) return false;
    // Places follow the order of arrival, so compacting them keeps that order.
    if (holes_ >= 64 && holes_ > count_ && !walking_) CompactPlaces();
    // Taken after the possible compaction, which shrinks holders_. Holes are not reused, so a
    // newcomer has the highest place.
    const auto place = static_cast<std::uint32_t>(holders_.size());
    record->list_ = this;
    // The date the record is filed under. nextUpdateDate may run ahead of it until
    // PlacePendingRecords, and Take needs the filed one to find the entry.
    record->listKey_ = record->nextUpdateDate.Get();
    record->listPlace_ = place;
    record->listMovePending_ = false;
    holders_.push_back(record);
    links_.push_back({0, kNoPlace, kNoPlace});
    // One bitmap word covers 64 places: place 63 still fits word 0, place 64 needs word 1. After a
    // compaction the spare word may already be there.
    if (place / 64 >= sleeping_.size()) sleeping_.push_back(0);
    // An empty list may start its buckets anywhere: at the first record's slice, so it lands near the front.
    const std::int64_t ticks = record->listKey_.Ticks();
    if (count_ == 0 && ticks != kSleepTicks) {
        firstSlice_ = SliceOf(ticks);
        bucketsEnd_ = firstSlice_ + kSlices;
        farFirstSlice_ = kNoFarSlice;
    }
    ++count_;
    Put({ticks, place});
    return true;
}

void RecordList::Clear() {
    // Must come first: it indexes holders_ by the places dropped during a walk, and those slots
    // disappear below.
    EndWalk();
    for (const auto& record : holders_) {
        if (!record) continue;
        record->list_ = nullptr;
        record->listMovePending_ = false;
    }
    count_ = 0;
    holders_.clear();
    holes_ = 0;
    links_.clear();
    passed_.clear();
    ahead_.clear();
    firstSlice_ = 0;
    std::fill(heads_.begin(), heads_.end(), kNoPlace);
    bucketsEnd_ = kSlices;
    bucketed_ = 0;
    farHead_ = kNoPlace;
    farCount_ = 0;
    farFirstSlice_ = kNoFarSlice;
    sleeping_.clear();
    sleepingCount_ = 0;
    pending_.clear();
}

// ---- where an entry lives ----

RecordList::Part RecordList::PartOf(std::int64_t ticks) const {
    // The answer depends on the current window. It stays true for filed entries because moving
    // firstSlice_ or bucketsEnd_ goes together with moving the entries whose part changes.
    if (ticks == kSleepTicks) return Part::Sleeping;
    const std::int64_t slice = SliceOf(ticks);
    if (slice < firstSlice_) return Part::Front;
    if (slice < bucketsEnd_) return Part::Bucket;
    return Part::Far;
}

// Pushes at the head without sorting, so filing in a bucket or the far run takes constant time.
void RecordList::Chain(std::uint32_t& head, Entry entry) {
    links_[entry.place] = {entry.ticks, kNoPlace, head};
    if (head != kNoPlace) links_[head].prev = entry.place;
    head = entry.place;
}

// `head` must be the head of the chain that holds `place`: an entry without a predecessor is taken
// to be the first, and the head is redirected to its successor.
void RecordList::Unchain(std::uint32_t& head, std::uint32_t place) {
    const Link link = links_[place];
    if (link.prev != kNoPlace)
        links_[link.prev].next = link.next;
    else
        head = link.next;
    if (link.next != kNoPlace) links_[link.next].prev = link.prev;
}

// Takes the links as a parameter so that a walk can read its own copy instead of the live chains.
void RecordList::GatherChain(const std::vector<Link>& links, std::uint32_t head, Run& out) const {
    out.clear();
    for (std::uint32_t place = head; place != kNoPlace; place = links[place].next)
        out.push_back({links[place].ticks, place});
}

void RecordList::SortChain(const std::vector<Link>& links, std::uint32_t head) {
    GatherChain(links, head, sortScratch_);
    std::sort(sortScratch_.begin(), sortScratch_.end());
}

void RecordList::Put(Entry entry) {
    switch (PartOf(entry.ticks)) {
        case Part::Front:
            FrontInsert(entry);
            break;
        case Part::Bucket:
            Chain(HeadOf(entry.ticks), entry);
            ++bucketed_;
            break;
        case Part::Far:
            Chain(farHead_, entry);
            ++farCount_;
            farFirstSlice_ = std::min(farFirstSlice_, SliceOf(entry.ticks));
            break;
        case Part::Sleeping:
            SetSleeping(entry.place, true);
            break;
    }
}

// Undoes Put. The entry must carry the ticks it was filed with, or another part or bucket would be
// searched.
void RecordList::Take(Entry entry) {
    switch (PartOf(entry.ticks)) {
        case Part::Front:
            FrontErase(entry);
            break;
        case Part::Bucket:
            Unchain(HeadOf(entry.ticks), entry.place);
            --bucketed_;
            break;
        case Part::Far:
            Unchain(farHead_, entry.place);  // the far run's first slice stays a lower bound
            --farCount_;
            break;
        case Part::Sleeping:
            SetSleeping(entry.place, false);
            break;
    }
}

// The count changes without looking at the bit, so callers must really flip it.
void RecordList::SetSleeping(std::uint32_t place, bool sleeping) {
    const std::uint64_t bit = std::uint64_t{1} << (place % 64);
    if (sleeping) {
        sleeping_[place / 64] |= bit;
        ++sleepingCount_;
    } else {
        sleeping_[place / 64] &= ~bit;
        --sleepingCount_;
    }
}

// ---- the sorted front ----

std::size_t RecordList::FrontPosition(Entry entry) const {
    if (!passed_.empty() && !(passed_.back() < entry))
        return static_cast<std::size_t>(std::lower_bound(passed_.begin(), passed_.end(), entry) -
                                        passed_.begin());
    // `ahead_` is descending: the entries that come before `entry` are its tail.
    const auto later =
        std::partition_point(ahead_.begin(), ahead_.end(), [&](const Entry& e) { return !(e < entry); });
    // The front's size less the entries not before this one. With 2 passed and ahead_ holding 9,
    // 7, 5, date 6 gives 5 - 2 = 3: the two passed and the 5 come first.
    return FrontCount() - static_cast<std::size_t>(later - ahead_.begin());
}

void RecordList::FrontInsert(Entry entry) {
    const std::size_t position = FrontPosition(entry);
    if (position < passed_.size()) {
        passed_.insert(passed_.begin() + static_cast<std::ptrdiff_t>(position), entry);
        return;
    }
    // ahead_ is read from its back, so the offset counts from there. In the example above it is 3
    // - 2 = 1, and 6 goes in between 7 and 5.
    const std::size_t fromEnd = position - passed_.size();
    ahead_.insert(ahead_.end() - static_cast<std::ptrdiff_t>(fromEnd), entry);
}

void RecordList::FrontErase(Entry entry) {
    if (!ahead_.empty() && ahead_.back().place == entry.place) {  // the record the pass just read
        ahead_.pop_back();
        return;
    }
    const std::size_t position = FrontPosition(entry);
    if (position < passed_.size()) {
        assert(passed_[position].place == entry.place);
        passed_.erase(passed_.begin() + static_cast<std::ptrdiff_t>(position));
        return;
    }
    // The entry itself is present here, with `fromEnd` earlier entries behind it, hence the extra
    // step back of one. In 9, 7, 5 the 7 has one behind it and is found at index 1.
    const std::size_t fromEnd = position - passed_.size();
    assert(ahead_[ahead_.size() - 1 - fromEnd].place == entry.place);
    ahead_.erase(ahead_.end() - 1 - static_cast<std::ptrdiff_t>(fromEnd));
}

// Shifts entries one by one until passed_ holds exactly `position` of them, so moving to the
// neighbouring position costs one step. `position` must not exceed the front's size.
void RecordList::MoveFrontSplit(std::size_t position) {
    while (passed_.size() > position) {
        ahead_.push_back(passed_.back());
        passed_.pop_back();
    }
    while (passed_.size() < position) {
        passed_.push_back(ahead_.back());
        ahead_.pop_back();
    }
}

void RecordList::AdvanceSlice() {
    if (bucketed_ == 0) {
        // Nothing in the buckets: they start again at the far run's first slice.
        firstSlice_ = kNoFarSlice;
        for (std::uint32_t place = farHead_; place != kNoPlace; place = links_[place].next)
            firstSlice_ = std::min(firstSlice_, SliceOf(links_[place].ticks));
        RefillFromFar();
        return;
    }
    // A slice maps to its bucket by remainder. The window spans at most kSlices slices, so two
    // slices in it cannot share a bucket.
    std::uint32_t& head = heads_[static_cast<std::size_t>(firstSlice_ % kSlices)];
    if (head != kNoPlace) {
        SortChain(links_, head);
        // Every entry of the slice comes after the whole front: they go to the far end of `ahead_`.
        ahead_.insert(ahead_.begin(), sortScratch_.rbegin(), sortScratch_.rend());
        bucketed_ -= sortScratch_.size();
        head = kNoPlace;
    }
    // From here on PartOf sends dates of this slice to the front, so its bucket must have been
    // emptied first.
    ++firstSlice_;
    // The far run is read once every half turn of the buckets, not at every slice.
    if (bucketsEnd_ - firstSlice_ >= kSlices / 2) return;
    // farFirstSlice_ may be too low after removals but not too high. At or past the new end it
    // proves that no far entry belongs in the window, and the chain need not be read.
    if (farFirstSlice_ < firstSlice_ + kSlices)
        RefillFromFar();
    else
        bucketsEnd_ = firstSlice_ + kSlices;
}

void RecordList::RefillFromFar() {
    bucketsEnd_ = firstSlice_ + kSlices;
    std::int64_t first = kNoFarSlice;
    for (std::uint32_t place = farHead_; place != kNoPlace;) {
        // Copied because Chain overwrites the link, and the loop still needs the old successor.
        const Link link = links_[place];
        const std::int64_t slice = SliceOf(link.ticks);
        if (slice < bucketsEnd_) {
            Unchain(farHead_, place);
            --farCount_;
            Chain(HeadOf(link.ticks), {link.ticks, place});
            ++bucketed_;
        } else {
            first = std::min(first, slice);
        }
        place = link.next;
    }
    // Exact again, since the entries left behind have just been read.
    farFirstSlice_ = first;
}

// Sorts just enough slices to reach `position`, which must be below count_. For a dated record the
// split is left so that the result is at the back of ahead_, where FrontErase looks first.
std::uint32_t RecordList::PlaceAt(std::size_t position) {
    while (FrontCount() <= position && (bucketed_ > 0 || farCount_ > 0)) AdvanceSlice();
    if (position < FrontCount()) {
        MoveFrontSplit(position);
        return ahead_.back().place;
    }
    // Past every dated record: the sleeping ones follow in the order they entered.
    std::size_t rank = position - FrontCount();
    for (std::size_t word = 0; word < sleeping_.size(); ++word) {
        std::uint64_t bits = sleeping_[word];
        const auto here = static_cast<std::size_t>(std::popcount(bits));
        if (rank >= here) {
            rank -= here;
            continue;
        }
        // Clears the lowest set bit once per rank left. With places 3, 5 and 9 asleep, rank 1
        // clears 3 and the lowest bit is then 5.
        for (; rank > 0; --rank) bits &= bits - 1;
        return static_cast<std::uint32_t>(word * 64 + static_cast<std::size_t>(std::countr_zero(bits)));
    }
    assert(false);
    return 0;
}

// Reads the parts in date order without moving entries between them. `visit` must not change the
// list or use sortScratch_, which is being iterated.
template <class Visit>
void RecordList::VisitInOrder(Visit visit) {
    for (const Entry& entry : passed_) visit(entry.place);
    for (auto it = ahead_.rbegin(); it != ahead_.rend(); ++it) visit(it->place);
    for (std::int64_t slice = firstSlice_; slice < bucketsEnd_; ++slice) {
        SortChain(links_, heads_[static_cast<std::size_t>(slice % kSlices)]);
        for (const Entry& entry : sortScratch_) visit(entry.place);
    }
    SortChain(links_, farHead_);
    for (const Entry& entry : sortScratch_) visit(entry.place);
    sortScratch_.clear();
    for (std::size_t word = 0; word < sleeping_.size(); ++word)
        for (std::uint64_t bits = sleeping_[word]; bits != 0; bits &= bits - 1)
            visit(static_cast<std::uint32_t>(word * 64 + static_cast<std::size_t>(std::countr_zero(bits))));
}

// ---- changes ----

void RecordList::OnDueDateChanged(BaseData& record) {
    // Several changes before the next placing cost one entry in pending_, and the last date is the
    // one that counts.
    if (record.listMovePending_) return;
    record.listMovePending_ = true;
    pending_.push_back(&record);
}

void RecordList::PlacePendingRecords() {
    // Placing a record never changes a date, so this loop cannot grow the list it walks.
    for (BaseData* record : pending_) {
        record->listMovePending_ = false;
        const std::int64_t was = record->listKey_.Ticks();
        const std::int64_t now = record->nextUpdateDate.Get().Ticks();
        if (now == was) continue;
        record->listKey_ = record->nextUpdateDate.Get();
        // Within one bucket or the far run only the date changes: they are not sorted.
        const Part from = PartOf(was);
        if ((from == Part::Bucket && SliceOf(now) == SliceOf(was)) ||
            (from == Part::Far && PartOf(now) == Part::Far)) {
            links_[record->listPlace_].ticks = now;
            if (from == Part::Far) farFirstSlice_ = std::min(farFirstSlice_, SliceOf(now));
            continue;
        }
        // Uses the old ticks, although listKey_ already holds the new date.
        Take({was, record->listPlace_});
        Put({now, record->listPlace_});
    }
    pending_.clear();
}

void RecordList::Drop(BaseData& record) {
    // pending_ holds plain pointers, so the record must leave it before its holder may let go of
    // it.
    if (record.listMovePending_) std::erase(pending_, &record);
    Take({record.listKey_.Ticks(), record.listPlace_});
    --count_;
    record.list_ = nullptr;
    record.listMovePending_ = false;
    // The walk may still have this place ahead of it, so the holder keeps the record until
    // EndWalk, and the walk still visits it.
    if (walking_) {
        walkDropped_.push_back(record.listPlace_);
        return;
    }
    holders_[record.listPlace_].reset();
    ++holes_;
}

// Closes the gaps left by dropped records: holders at 0, 2 and 4 become 0, 1 and 2. The new
// numbers keep the old order, so the sorted front needs no sorting. It must not run during a walk,
// whose copies hold old places.
void RecordList::CompactPlaces() {
    std::vector<std::uint32_t> moved(holders_.size(), kNoPlace);
    std::vector<std::uint64_t> sleeping((count_ + 63) / 64 + 1, 0);
    std::uint32_t next = 0;
    for (std::uint32_t place = 0; place < holders_.size(); ++place) {
        if (!holders_[place]) continue;
        moved[place] = next;
        if (IsSleeping(place)) sleeping[next / 64] |= std::uint64_t{1} << (next % 64);
        if (next != place) {
            holders_[next] = std::move(holders_[place]);
            links_[next] = links_[place];
        }
        holders_[next]->listPlace_ = next;
        ++next;
    }
    holders_.resize(next);
    links_.resize(next);
    sleeping_ = std::move(sleeping);
    holes_ = 0;
    const auto renumber = [&moved](std::uint32_t& place) {
        if (place != kNoPlace) place = moved[place];
    };
    // Done after the holders have moved, because a link may point to a later place whose new
    // number was not yet known.
    for (Link& link : links_) {
        renumber(link.prev);
        renumber(link.next);
    }
    for (std::uint32_t& head : heads_) renumber(head);
    renumber(farHead_);
    for (Entry& entry : passed_) renumber(entry.place);
    for (Entry& entry : ahead_) renumber(entry.place);
}

// ---- reading ----

std::vector<std::shared_ptr<BaseData>> RecordList::Snapshot() {
    // Without this, records would come out by their old dates. Those marked removed but not yet
    // dropped are included.
    PlacePendingRecords();
    std::vector<std::shared_ptr<BaseData>> out;
    out.reserve(count_);
    VisitInOrder([&](std::uint32_t place) { out.push_back(holders_[place]); });
    return out;
}

void RecordList::RunDue(DateTime timeNow, const std::function<void()>& beforeAction) {
    std::size_t index = 0;
    while (true) {
        // Repeated at each step because the last action may have changed dates, added records or
        // cleared the list.
        PlacePendingRecords();
        if (index >= count_) return;
        // Kept alive while its action runs.
        const std::shared_ptr<BaseData> record = holders_[PlaceAt(index)];
        if (record->removed) {
            Drop(*record);
            // The index stays, since the next record has slid into this position.
            continue;
        }
        // The order is by date, so nothing further on is due either. Sleeping records end the pass
        // here too.
        if (timeNow < record->nextUpdateDate.Get()) return;
        beforeAction();
        if (record->updateAction) {
            // Moved out while it runs, because the action may replace itself; put back unless it did.
            // (Records stop by sleeping or by being removed, never by clearing their action.)
            std::function<void()> action = std::move(record->updateAction);
            // A moved-from std::function has an unspecified state; without this the test after the
            // action could not tell whether a new one was set.
            record->updateAction = nullptr;
            action();
            if (!record->updateAction) record->updateAction = std::move(action);
        }
        if (index == kMaxPositionsPerPass - 1) return;
        ++index;
    }
}

void RecordList::BeginWalk() {
    EndWalk();
    PlacePendingRecords();
    walking_ = true;
    // Fixes the walk's length: records added later are not visited.
    walkLength_ = count_;
    for (const Entry& entry : passed_) walkQueue_.push_back(entry.place);
    for (auto it = ahead_.rbegin(); it != ahead_.rend(); ++it) walkQueue_.push_back(it->place);
    walkLinks_ = links_;
    walkHeads_ = heads_;
    walkFarHead_ = farHead_;
    walkSlice_ = firstSlice_;
    walkBucketsEnd_ = bucketsEnd_;
    walkSleeping_ = sleeping_;
}

// Refills the queue from the next source that has entries: stage 0 takes bucket after bucket, 1
// the far run, 2 the sleeping records, and 3 means nothing is left. Sorting is thus spread over
// the calls of ContinueWalk.
void RecordList::FillWalkQueue() {
    walkQueue_.clear();
    walkQueueNext_ = 0;
    while (walkQueue_.empty() && walkStage_ < 3) {
        if (walkStage_ == 2) {
            for (std::size_t word = 0; word < walkSleeping_.size(); ++word)
                for (std::uint64_t bits = walkSleeping_[word]; bits != 0; bits &= bits - 1)
                    walkQueue_.push_back(static_cast<std::uint32_t>(
                        word * 64 + static_cast<std::size_t>(std::countr_zero(bits))));
            walkStage_ = 3;
            continue;
        }
        if (walkStage_ == 0) {
            if (walkSlice_ < walkBucketsEnd_) {
                SortChain(walkLinks_, walkHeads_[static_cast<std::size_t>(walkSlice_++ % kSlices)]);
                for (const Entry& entry : sortScratch_) walkQueue_.push_back(entry.place);
                continue;
            }
            GatherChain(walkLinks_, walkFarHead_, walkFar_);
            walkFarNext_ = 0;
            walkStage_ = 1;
        }
        // The far run's next few hundred in order: a partial sort each time.
        const auto first = walkFar_.begin() + static_cast<std::ptrdiff_t>(walkFarNext_);
        const auto take = std::min<std::ptrdiff_t>(256, walkFar_.end() - first);
        if (take == 0) {
            Run().swap(walkFar_);
            walkStage_ = 2;
            continue;
        }
        // Brings the smallest `take` entries to the front so that only they are sorted. A far run
        // of 600 is served as 256, 256 and 88.
        std::nth_element(first, first + take - 1, walkFar_.end());
        std::sort(first, first + take);
        for (auto it = first; it != first + take; ++it) walkQueue_.push_back(it->place);
        walkFarNext_ += static_cast<std::size_t>(take);
    }
}

bool RecordList::ContinueWalk(std::size_t count, const std::function<void(BaseData&)>& visit) {
    // A visit may end the walk (by clearing the list), so it is checked before each one.
    for (std::size_t i = 0; i < count && walking_ && walkVisited_ < walkLength_; ++i) {
        if (walkQueueNext_ == walkQueue_.size()) FillWalkQueue();
        // Holds the record through the visit, which may end the walk and release its holder.
        const std::shared_ptr<BaseData> record = holders_[walkQueue_[walkQueueNext_++]];
        // Counted before the visit: if that ends the walk, the counter is reset to 0 and must not
        // be raised afterwards.
        ++walkVisited_;
        visit(*record);
    }
    return walking_ && walkVisited_ < walkLength_;
}

void RecordList::EndWalk() {
    // Dropped records are released and counted as holes only now, when no walk refers to their
    // places. With no walk running this does nothing.
    for (const std::uint32_t place : walkDropped_) holders_[place].reset();
    holes_ += walkDropped_.size();
    walkDropped_.clear();
    walking_ = false;
    walkLength_ = 0;
    walkVisited_ = 0;
    walkQueue_.clear();
    walkQueueNext_ = 0;
    walkStage_ = 0;
    Run().swap(walkFar_);
    walkFarNext_ = 0;
    // The copies are as big as the list: not kept between walks.
    std::vector<Link>().swap(walkLinks_);
    std::vector<std::uint64_t>().swap(walkSleeping_);
    walkHeads_.clear();
}

}  // namespace thornvale
