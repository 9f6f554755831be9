#pragma once
// The player's persistent key-value store of text values, where the save documents live.
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace thornvale {

// The store could not carry out a read or a write. A write that throws did not happen, so the game
// must never treat it as saved.
class StoreError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class PreferenceStore {
  public:
    using Entries = std::vector<std::pair<std::string, std::string>>;

    virtual ~PreferenceStore() = default;

    // The text under `key`, or nothing when there is none.
    virtual std::optional<std::string> GetString(const std::string& key) const = 0;
    virtual bool HasKey(const std::string& key) const = 0;
    // Every key, in ascending byte order.
    virtual std::vector<std::string> Keys() const = 0;

    virtual void SetString(const std::string& key, const std::string& value) = 0;
    // Writes every entry or none, so documents saved together never mix two saves.
    // A key given twice keeps its last value.
    virtual void SetStrings(const Entries& entries) = 0;
    // Deleting a key that is not there is not an error.
    virtual void DeleteKey(const std::string& key) = 0;
};

// A store that lives in memory: for tests and tools.
class MemoryPreferenceStore final : public PreferenceStore {
  public:
    std::optional<std::string> GetString(const std::string& key) const override;
    bool HasKey(const std::string& key) const override { return values_.contains(key); }
    std::vector<std::string> Keys() const override;

    void SetString(const std::string& key, const std::string& value) override;
    void SetStrings(const Entries& entries) override;
    void DeleteKey(const std::string& key) override;

    // While set, every write throws StoreError and changes nothing: lets tests play a failed save.
    void SetFailWrites(bool fail) { failWrites_ = fail; }

  private:
    void CheckWritable() const;

    std::map<std::string, std::string> values_;
    bool failWrites_ = false;
};

// The store the game saves to.
class Preferences {
  public:
    // The installed store, or nullptr when none is installed.
    static std::shared_ptr<PreferenceStore> Current();
    static void Install(std::shared_ptr<PreferenceStore> store);
    // Back to no store, so that each test starts clean.
    static void Reset() { Install(nullptr); }
};

}  // namespace thornvale
