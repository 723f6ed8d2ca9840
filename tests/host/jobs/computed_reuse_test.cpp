// What the host keeps of its own computations (arrays, collections,
// variable types, command layouts) is reused only while the values each
// read are unchanged, and goes when the host's setup changes.

#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <map>
#include <memory>
#include <optional>

#include "host/core/command_layout.h"
#include "host/core/dependent_cache.h"
#include "host/core/description_names.h"
#include "host/core/method_services.h"
#include "host/core/reference_host.h"
#include "host/core/registered_variable.h"
#include "host/jobs/device_addressing.h"
#include "host/jobs/upload_plan.h"

namespace dd::host {
namespace {

// ---- the cache on its own ----

TEST(DependentCache, KeepsAResultWhileEveryValueItReadIsUnchanged) {
    // The kept result records two reads, unit 44 and offset 0.0. The steps below change one value
    // at a time to show which changes make the result unusable.
    DataSet values;
    values.Set("unit", Variant(44));
    values.Set("offset", Variant(0.0));
    DependentCache<int> kept;
    {
        // The recording collects the names and values read while it is in scope. The results of
        // the two Get calls are dropped on purpose, since only the act of reading matters here.
        DataSet::Recording recording(values);
        values.Get("unit");
        values.Get("offset");
        kept.Store("level", 1, recording.reads(), values.generation(), {});
    }
    ASSERT_NE(kept.Find("level", values), nullptr);
    EXPECT_EQ(kept.Find("other", values), nullptr);

    values.Set("elsewhere", Variant(7));  // not read: the result holds
    EXPECT_NE(kept.Find("level", values), nullptr);
    // A result that no longer matches is not found, but it is not thrown away either: once unit
    // goes from 45 back to 44, the same entry is found again.
    values.Set("unit", Variant(45));
    EXPECT_EQ(kept.Find("level", values), nullptr);
    values.Set("unit", Variant(44));  // back to what was read
    EXPECT_NE(kept.Find("level", values), nullptr);
    // The comparison has to be stricter than ==, which holds for 0.0 and -0.0 although their sign
    // bits differ.
    values.Set("offset", Variant(-0.0));  // a different real, though equal to 0.0
    EXPECT_EQ(kept.Find("level", values), nullptr);
}

// The results of one key told apart by the value of their first read, of
// any kind, and by which variable that read was: each value finds the
// result computed from it and no other.
TEST(DependentCache, AmongManyResultsOfOneKeyTheOneComputedFromTheCurrentValuesIsFound) {
    const std::vector<Variant> readings{Variant(3),    Variant(3.0), Variant(std::string("3")),
                                        Variant(true), Variant(0.0), Variant(-0.0),
                                        Variant(),     Variant(4)};
    DataSet values;
    DependentCache<int> kept;
    int stored = 0;
    const auto store = [&](const std::string& first, const Variant& reading) {
        values.Set(first, reading);
        DataSet::Recording recording(values);
        values.Get(first);
        values.Get("unit");
        kept.Store("parameter", stored++, recording.reads(), values.generation(), {});
    };
    for (const auto& reading : readings) store("index", reading);
    store("other_index", Variant(3));  // the same value, read from another variable
    values.Set("index", Variant(99));

    for (std::size_t i = 0; i < readings.size(); ++i) {
        values.Set("index", readings[i]);
        values.Set("other_index", Variant(0));
        const auto* found = kept.Find("parameter", values);
        ASSERT_NE(found, nullptr) << i;
        EXPECT_EQ(found->value, static_cast<int>(i));
    }
    values.Set("index", Variant(5));  // computed from no result
    EXPECT_EQ(kept.Find("parameter", values), nullptr);
    values.Set("other_index", Variant(3));
    const auto* other = kept.Find("parameter", values);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->value, static_cast<int>(readings.size()));
    values.Set("unit", Variant(1));  // a later read changed: none holds
    EXPECT_EQ(kept.Find("parameter", values), nullptr);
}

// Results whose first read is alike (the array every parameter read names)
// are told apart by their second (the parameter index): each is found from
// its own values, whatever else the key holds, a result of one read or one
// whose second read is another variable; many alike in both are checked
// in full, the oldest that holds first.
TEST(DependentCache, ResultsAlikeInTheirFirstReadAreFoundByTheirSecond) {
    DataSet values;
    DependentCache<int> kept;
    const auto store = [&](int result, const std::vector<std::pair<std::string, Variant>>& reads) {
        for (const auto& [name, value] : reads) values.Set(name, value);
        DataSet::Recording recording(values);
        for (const auto& [name, value] : reads) values.Get(name);
        kept.Store("read_parameter", result, recording.reads(), values.generation(), {});
    };
    for (int index = 0; index < 30; ++index) store(index, {{"array", Variant(13)}, {"index", Variant(index)}});
    store(100, {{"array", Variant(14)}});
    store(200, {{"array", Variant(13)}, {"mode", Variant(7)}});
    for (int unit = 0; unit < 20; ++unit) {
        store(300 + unit, {{"array", Variant(13)}, {"index", Variant(50)}, {"unit", Variant(unit)}});
    }
    // Each case sets every variable the results read.
    const struct {
        const char* what;
        int array, index, mode, unit;
        std::optional<int> expected;
    } cases[] = {
        {"the seventh index", 13, 7, 0, 0, 7},
        {"an index never read", 13, 31, 0, 0, std::nullopt},
        {"another second read", 13, 31, 7, 0, 200},
        {"both hold: the older", 13, 29, 7, 0, 29},
        {"one read", 14, 29, 7, 0, 100},
        {"many alike in two reads", 13, 50, 0, 17, 317},
        {"a later read none holds", 13, 50, 0, 20, std::nullopt},
    };
    for (const auto& c : cases) {
        values.Set("array", Variant(c.array));
        values.Set("index", Variant(c.index));
        values.Set("mode", Variant(c.mode));
        values.Set("unit", Variant(c.unit));
        const auto* entry = kept.Find("read_parameter", values);
        EXPECT_EQ(entry ? std::optional<int>(entry->value) : std::nullopt, c.expected) << c.what;
    }
}

// A key keeps its newest results: past the most it holds the oldest go,
// and every result kept is still found from the values it was computed
// from, and only from them.
TEST(DependentCache, AKeyHoldingTooManyResultsLetsTheOldestGoAndFindsTheRest) {
    constexpr int kStored = 300;
    DataSet values;
    DependentCache<int> kept;
    for (int index = 0; index < kStored; ++index) {
        values.Set("index", Variant(index));
        DataSet::Recording recording(values);
        values.Get("index");
        kept.Store("parameter", index, recording.reads(), values.generation(), {});
    }
    const int held = static_cast<int>(kept.size());
    ASSERT_LT(held, kStored);
    for (int index = 0; index < kStored; ++index) {
        values.Set("index", Variant(index));
        const auto* found = kept.Find("parameter", values);
        if (index < kStored - held) {
            EXPECT_EQ(found, nullptr) << index;
        } else {
            ASSERT_NE(found, nullptr) << index;
            EXPECT_EQ(found->value, index);
        }
    }
}

// A data set that takes places finds a value at its place whether it was
// set before or after, finds names without a place the other way, and
// lists each value once; a copy and a moved data set find them all.
TEST(DataSetPlaces, EveryValueIsFoundAndListedOnceWhereverItIsKept) {
    DataSet values;
    values.Set("unit", Variant(44));  // before the places: kept in the map only
    values.TakePlaces(std::make_shared<const ValuePlaces>(std::vector<std::string>{"unit", "tag", "never_set"}));
    EXPECT_EQ(values.Get("unit"), Variant(44));
    values.Set("tag", Variant(std::string("LT-1")));
    values.Set("loop_current", Variant(4.0));  // no place
    values.Set("unit", Variant(45));

    const std::map<std::string, Variant> expected{
        {"loop_current", Variant(4.0)}, {"tag", Variant(std::string("LT-1"))}, {"unit", Variant(45)}};
    const auto check = [&](const DataSet& data, const char* which) {
        SCOPED_TRACE(which);
        EXPECT_EQ(data.values(), expected);
        for (const auto& [name, value] : expected) {
            EXPECT_TRUE(data.Has(name)) << name;
            EXPECT_EQ(data.Get(name), value) << name;
        }
        EXPECT_FALSE(data.Has("never_set"));
        EXPECT_EQ(data.Get("never_set"), Variant(0));
    };
    check(values, "with places");
    const DataSet copy = values;
    check(copy, "a copy");
    DataSet moved = std::move(values);
    check(moved, "moved");
    moved.Set("tag", Variant(std::string("LT-2")));
    EXPECT_EQ(moved.values().at("tag"), Variant(std::string("LT-2")));
    EXPECT_EQ(moved.values().size(), expected.size());
}

// A visit of the values lists none and meets each once: those at places
// in the natural order of their names (the places' own order, whatever
// order they were given in), listed or still waiting, then the others.
TEST(DataSetPlaces, AVisitMeetsEveryValueOnceAtPlacesInNaturalOrderThenTheRest) {
    const auto visited = [](const DataSet& values) {
        std::vector<std::pair<std::string, Variant>> met;
        values.VisitValues([&](const std::string& name, const Variant& value) { met.emplace_back(name, value); });
        return met;
    };
    DataSet values;
    values.Set("level_10", Variant(1.5));  // before the places: in the map
    values.TakePlaces(
        std::make_shared<const ValuePlaces>(std::vector<std::string>{"tag", "level_10", "level_9", "never_set"}));
    values.Set("zero_trim", Variant(3));  // no place
    values.Set("level_9", Variant(0.5));  // waits outside the map
    values.Set("alarm", Variant(1));      // no place
    const std::vector<std::pair<std::string, Variant>> expected{
        {"level_9", Variant(0.5)}, {"level_10", Variant(1.5)}, {"alarm", Variant(1)}, {"zero_trim", Variant(3)}};
    EXPECT_EQ(visited(values), expected);
    values.Set("tag", Variant(std::string("LT-1")));
    values.values();  // everything listed now
    values.Set("level_10", Variant(2.5));
    auto after = expected;
    after[1].second = Variant(2.5);
    after.insert(after.begin() + 2, {"tag", Variant(std::string("LT-1"))});
    EXPECT_EQ(visited(values), after);
    // Without places: in name order.
    const DataSet copy = values;
    std::vector<std::pair<std::string, Variant>> byName(copy.values().begin(), copy.values().end());
    EXPECT_EQ(visited(copy), byName);
}

// Values first set at their places are kept aside until the values are
// listed: whatever happens to the data set before that (a copy, a move, new
// places, a listing), every value is there once with its latest value, and
// one first set after a listing is listed the next time.
TEST(DataSetPlaces, ValuesNotYetListedAreKeptThroughEveryCopyMoveAndNewPlaces) {
    const auto places = std::make_shared<const ValuePlaces>(std::vector<std::string>{"unit", "tag", "range"});
    const auto fresh = [&] {
        DataSet values;
        values.TakePlaces(places);
        values.Set("unit", Variant(44));
        values.Set("tag", Variant(std::string("LT-1")));
        values.Set("loop_current", Variant(4.0));  // no place
        values.Set("unit", Variant(45));           // again, before any listing
        return values;
    };
    const std::map<std::string, Variant> expected{
        {"loop_current", Variant(4.0)}, {"tag", Variant(std::string("LT-1"))}, {"unit", Variant(45)}};
    const std::vector<std::pair<const char*, std::function<DataSet(DataSet&)>>> ways{
        {"listed",
         [](DataSet& values) {
             values.values();
             return std::move(values);
         }},
        {"copied", [](DataSet& values) { return DataSet(values); }},
        {"copy-assigned",
         [](DataSet& values) {
             DataSet other;
             other.Set("tag", Variant(std::string("elsewhere")));
             other = values;
             return other;
         }},
        {"moved", [](DataSet& values) { return DataSet(std::move(values)); }},
        {"move-assigned",
         [](DataSet& values) {
             DataSet other;
             other = std::move(values);
             return other;
         }},
        {"given other places",
         [](DataSet& values) {
             values.TakePlaces(std::make_shared<const ValuePlaces>(std::vector<std::string>{"range", "tag"}));
             return std::move(values);
         }},
    };
    for (const auto& [which, way] : ways) {
        SCOPED_TRACE(which);
        DataSet original = fresh();
        DataSet values = way(original);
        EXPECT_EQ(values.values(), expected);
        for (const auto& [name, value] : expected) EXPECT_EQ(values.Get(name), value) << name;
        values.Set("tag", Variant(std::string("LT-2")));  // listed already
        values.Set("range", Variant(10.0));               // first set after the listing
        EXPECT_EQ(values.Get("range"), Variant(10.0));
        auto after = expected;
        after["tag"] = Variant(std::string("LT-2"));
        after["range"] = Variant(10.0);
        EXPECT_EQ(values.values(), after);
    }
}

// A variable that methods assign again and again is listed once, in the
// order first assigned, whether the session marks it at its place or by
// name, and when the values take places while the session goes on.
TEST(MethodSessionAssignments, EachVariableIsListedOnceInTheOrderFirstAssigned) {
    const auto places = std::make_shared<const ValuePlaces>(std::vector<std::string>{"tag", "unit"});
    const std::vector<std::pair<const char*, std::function<void(DataSet&)>>> cases{
        {"no places", [](DataSet&) {}},
        {"places from the start", [&](DataSet& values) { values.TakePlaces(places); }},
    };
    for (const auto& [which, prepare] : cases) {
        SCOPED_TRACE(which);
        const auto values = std::make_shared<DataSet>();
        prepare(*values);
        MethodSession session(std::make_shared<CallTrace>(), values, nullptr);
        const auto assign = [&](const std::string& name, int value) {
            values->Set(name, Variant(value));
            session.NoteAssigned(name);
        };
        assign("unit", 1);
        assign("loop_current", 2);  // no place
        assign("unit", 3);
        values->TakePlaces(std::make_shared<const ValuePlaces>(std::vector<std::string>{"loop_current", "unit"}));
        assign("tag", 4);
        assign("loop_current", 5);
        assign("unit", 6);
        assign("tag", 7);
        const std::vector<std::pair<std::string, Variant>> expected{
            {"unit", Variant(6)}, {"loop_current", Variant(5)}, {"tag", Variant(7)}};
        EXPECT_EQ(session.AssignedValues(), expected);
    }
}

// A result's reads, once found at their places, are checked there by every
// data set of those places and by name in any other (other places, none):
// each finds the result while its values are what was read and loses it
// when any one of them changes, a name without a place and one never set
// among them.
TEST(DependentCache, ReadsFoundAtTheirPlacesAreCheckedThereOnlyAmongThosePlaces) {
    const auto places = std::make_shared<const ValuePlaces>(std::vector<std::string>{"unit", "index", "never_set"});
    const auto otherPlaces =
        std::make_shared<const ValuePlaces>(std::vector<std::string>{"index", "never_set", "unit"});
    DataSet first, second, other, without;
    first.TakePlaces(places);
    second.TakePlaces(places);
    other.TakePlaces(otherPlaces);
    const std::vector<std::pair<const char*, DataSet*>> sets{
        {"first", &first}, {"second", &second}, {"other places", &other}, {"no places", &without}};
    for (const auto& [which, data] : sets) {
        data->Set("unit", Variant(44));
        data->Set("index", Variant(3));
        data->Set("loop_current", Variant(4.0));  // without a place
    }
    DependentCache<int> kept(DependentCache<int>::Holder::HostsAlike);
    {
        DataSet::Recording recording(first);
        for (const char* name : {"index", "unit", "loop_current", "never_set"}) first.Get(name);
        kept.Store("layout", 1, recording.reads(), first.generation(), {});
    }
    const std::vector<std::pair<const char*, Variant>> changes{
        {"index", Variant(4)}, {"unit", Variant(45)}, {"loop_current", Variant(5.0)}, {"never_set", Variant(1)}};
    for (const auto& [which, data] : sets) {
        SCOPED_TRACE(which);
        EXPECT_NE(kept.Find("layout", *data), nullptr);
        for (const auto& [name, changed] : changes) {
            const Variant before = data->Current(name);
            data->Set(name, changed);
            EXPECT_EQ(kept.Find("layout", *data), nullptr) << name;
            data->Set(name, before);
            EXPECT_NE(kept.Find("layout", *data), nullptr) << name;
        }
    }
}

// A result reused while another is computed makes the other depend on what
// the reused one read: both go when that value changes.
TEST(DependentCache, AReuseInsideARecordingCountsAsReadingWhatTheReusedResultRead) {
    DataSet values;
    values.Set("index", Variant(3));
    DependentCache<int> kept;
    {
        DataSet::Recording inner(values);
        values.Get("index");
        kept.Store("array", 1, inner.reads(), values.generation(), {});
    }
    ValueReads outerReads;
    {
        DataSet::Recording outer(values);
        // Nothing calls Get inside the outer recording, so "index" can get into its reads only
        // through Find, which passes on the reads stored with the reused result.
        ASSERT_NE(kept.Find("array", values), nullptr);
        // Copied out here because the recording ends with this block, while the reads are checked
        // after it.
        outerReads = outer.reads();
    }
    ASSERT_EQ(outerReads.size(), 1u);
    EXPECT_EQ(outerReads[0].first, "index");
    EXPECT_TRUE(values.StillReads(outerReads));
    values.Set("index", Variant(4));
    EXPECT_FALSE(values.StillReads(outerReads));
}

// ---- the host's caches ----

class ComputedReuse : public ::testing::Test {
protected:
    ComputedReuse() { host.RegisterCatalogue(); }

    // The parameter read: the reply's variable for the parameter index now set.
    std::string ParameterReadBrings(ReferenceHost& on) {
        const auto names = *host::CommandNamesByNumber(on);
        const auto layout = host::LayoutOf(on, names.at(kReadIndexParameter));
        for (const auto& field : layout->Transaction(kParameterTransaction).reply) {
            if (field.kind == host::LayoutField::Kind::Variable && field.variable != "response_code" &&
                field.variable != "device_status") {
                return field.variable;
            }
        }
        return {};
    }

    // A listed variable whose attributes read a current value, with what it read.
    std::pair<std::string, ValueReads> VariableReadingAValue() {
        for (const auto& name : PlanUpload(host).listed) {
            // A new recording for each name keeps the reads of one variable apart from those of
            // the next. If no listed variable reads anything, the pair returned has an empty name,
            // which callers must test before using the reads.
            DataSet::Recording recording(host.values());
            host.ComputeVariable(name);
            if (!recording.reads().empty()) return {name, recording.reads()};
        }
        return {};
    }

    // A different value for what was read.
    void Change(const std::pair<std::string, Variant>& read) {
        // The new value must differ from the one read, or the kept result would rightly be reused.
        // A text gets a question mark added, and another value becomes its integer plus one, so 44
        // turns into 45.
        const auto& [name, value] = read;
        host.values().Set(name, value.IsString() ? Variant(value.AsString() + "?") : Variant(value.ToInteger() + 1));
    }

    ReferenceHost host;
};

TEST_F(ComputedReuse, TheParameterReadIsDescribedAgainForEachParameterIndex) {
    const auto parameters = DeviceAddresses::Of(host).parameters;
    ASSERT_GE(parameters.size(), 2u);
    const auto first = *parameters.begin();
    const auto last = *parameters.rbegin();
    const auto names = *host::CommandNamesByNumber(host);

    host.values().Set(names::kParameterIndex, Variant(first.second));
    const auto described = host::LayoutOf(host, names.at(kReadIndexParameter));
    EXPECT_EQ(host::LayoutOf(host, names.at(kReadIndexParameter)), described) << "nothing changed: reused";
    const std::string firstBrings = ParameterReadBrings(host);

    host.values().Set(names::kParameterIndex, Variant(last.second));
    EXPECT_NE(host::LayoutOf(host, names.at(kReadIndexParameter)), described);
    const std::string lastBrings = ParameterReadBrings(host);
    EXPECT_NE(firstBrings, lastBrings);

    // The same as a host that computes everything afresh says.
    ReferenceHost fresh;
    fresh.RegisterCatalogue();
    fresh.trace().Enable(true);
    for (const auto& [name, index] : {first, last}) {
        host.values().Set(names::kParameterIndex, Variant(index));
        fresh.values().Set(names::kParameterIndex, Variant(index));
        EXPECT_EQ(ParameterReadBrings(host), ParameterReadBrings(fresh)) << name;
    }
    host.values().Set(names::kParameterIndex, Variant(first.second));
    EXPECT_EQ(host::LayoutOf(host, names.at(kReadIndexParameter)), described) << "the first index again";
}

// A fleet holds a host for every device under way: hosts that describe a
// command alike hold one copy of the layout, and one that describes it
// differently (another parameter index) a copy of its own.
TEST_F(ComputedReuse, HostsThatDescribeACommandAlikeShareOneLayout) {
    const auto parameters = DeviceAddresses::Of(host).parameters;
    ASSERT_GE(parameters.size(), 2u);
    const auto names = *host::CommandNamesByNumber(host);
    const auto& command = names.at(kReadIndexParameter);
    ReferenceHost other;
    other.RegisterCatalogue();

    host.values().Set(names::kParameterIndex, Variant(parameters.begin()->second));
    other.values().Set(names::kParameterIndex, Variant(parameters.begin()->second));
    const auto mine = host::LayoutOf(host, command);
    EXPECT_EQ(host::LayoutOf(other, command), mine) << "one copy for both hosts";

    other.values().Set(names::kParameterIndex, Variant(parameters.rbegin()->second));
    const auto theirs = host::LayoutOf(other, command);
    EXPECT_NE(theirs, mine);
    EXPECT_NE(*theirs, *mine);
    EXPECT_EQ(host::LayoutOf(host, command), mine) << "the other host's index changes nothing here";
}

TEST_F(ComputedReuse, AVariableTypeIsComputedAgainWhenAValueItsAttributesReadChanges) {
    const auto [variable, reads] = VariableReadingAValue();
    ASSERT_FALSE(variable.empty());
    // Looking for the variable already computed some of them. Dropping those results makes the
    // first TypeOf below start from nothing.
    host.DropComputed();
    const auto type = host.TypeOf(variable);
    // The count of kept results serves as the probe: a request answered from the store leaves it
    // alone, while a new computation adds to it.
    const auto kept = host.KeptComputations();
    host.TypeOf(variable);
    EXPECT_EQ(host.KeptComputations(), kept) << "reused";

    Change(reads.front());
    const auto again = host.TypeOf(variable);
    EXPECT_GT(host.KeptComputations(), kept) << "computed again after " << reads.front().first << " changed";
    // Only the recomputation is under test. The value that changed does not alter the type, so
    // code and size must come out as before.
    EXPECT_EQ(again.code, type.code);
    EXPECT_EQ(again.size, type.size);
}

TEST_F(ComputedReuse, AVariableKeptForReadersIsComputedAgainWhenAValueItReadChanges) {
    const auto [variable, reads] = VariableReadingAValue();
    ASSERT_FALSE(variable.empty());
    // FactsOf also hands out pointers: the same one means reuse, another one means the variable
    // was computed again.
    const auto first = host.FactsOf(variable);
    EXPECT_EQ(host.FactsOf(variable), first) << "the same attributes, reused";
    Change(reads.front());
    const auto again = host.FactsOf(variable);
    EXPECT_NE(again, first) << "computed again after " << reads.front().first << " changed";
    EXPECT_EQ(again->type.code, first->type.code);
}

TEST_F(ComputedReuse, AnArrayAlteredAfterItWasResolvedIsResolvedAgain) {
    const auto before = host.ResolveArrayElements("dynamic_variables");
    ASSERT_NE(before, nullptr);
    ASSERT_FALSE(before->elements.empty());
    const auto index = before->elements.begin()->first;
    ASSERT_NE(host.RegisteredAt(before->elements.begin()->second), nullptr);

    auto target = host.MakeId("device_status", ItemKind::Variable);
    host.AlterArray("dynamic_variables", [index, target](HostArray& array) {
        auto element = std::make_shared<HostArrayElement>(nullptr);
        element->index = index;
        element->reference = target;
        static_cast<HostArrayElementList&>(*array.elements).elements = {element};
    });
    const auto after = host.ResolveArrayElements("dynamic_variables");
    ASSERT_NE(after, nullptr);
    ASSERT_EQ(after->elements.size(), 1u);
    ASSERT_NE(host.RegisteredAt(after->elements.at(index)), nullptr);
    EXPECT_EQ(host.RegisteredAt(after->elements.at(index))->Id()->Name(), "device_status");
}

TEST_F(ComputedReuse, EverythingKeptGoesWhenTheHostsSetupChanges) {
    // What one variable type keeps on a host that kept nothing before.
    host.TypeOf("device_status");
    const auto typeAlone = host.KeptComputations();

    const std::vector<std::pair<const char*, std::function<void(ReferenceHost&)>>> changes = {
        {"an array altered", [](ReferenceHost& h) { h.AlterArray("dynamic_variables", [](HostArray&) {}); }},
        {"a collection altered", [](ReferenceHost& h) { h.AlterCollection("DTMData", [](HostCollection&) {}); }},
        {"a variable withheld", [](ReferenceHost& h) { h.WithholdVariable("parOperationCode"); }},
        {"an item registered", [](ReferenceHost& h) { h.model()->items->Add(h.NewVariable("one_more_variable")); }},
    };
    for (const auto& [change, apply] : changes) {
        ReferenceHost changed;
        changed.RegisterCatalogue();
        changed.ResolveArrayElements("dynamic_variables");
        host::LayoutOf(changed, host::CommandNamesByNumber(changed)->at(0));
        changed.TypeOf("device_status");
        ASSERT_GT(changed.KeptComputations(), typeAlone) << change;
        apply(changed);
        changed.TypeOf("device_status");
        EXPECT_EQ(changed.KeptComputations(), typeAlone) << change;
    }
}

TEST_F(ComputedReuse, WhileTheTraceRecordsEveryDescriptionAsksTheComponent) {
    const auto name = host::CommandNamesByNumber(host)->at(0);
    host::LayoutOf(host, name);
    host.trace().Enable(true);
    host::LayoutOf(host, name);
    const auto once = host.trace().calls().size();
    ASSERT_GT(once, 0u);
    host::LayoutOf(host, name);
    EXPECT_EQ(host.trace().calls().size(), 2 * once);
}

// ---- hosts sharing what they compute ----

// What a host computes from the description: every command's layout and
// the facts of every listed variable, as text, for comparing two hosts.
std::vector<std::string> EverythingComputed(ReferenceHost& on) {
    std::vector<std::string> computed;
    const auto commands = host::CommandNamesByNumber(on);
    for (const auto& [number, name] : *commands) {
        const auto layout = host::LayoutOf(on, name);
        std::string text = name + ":";
        for (const auto& transaction : layout->transactions) {
            for (const auto* fields : {&transaction.request, &transaction.reply}) {
                for (const auto& field : *fields) {
                    text += " " + field.variable + "/" + std::to_string(static_cast<int>(field.type.code)) + "/" +
                            std::to_string(field.type.size) + "/" + std::to_string(field.mask);
                }
                text += " |";
            }
        }
        computed.push_back(std::move(text));
    }
    const auto plan = UploadPlanOf(on);
    for (const auto& step : plan->steps) {
        std::string text = "step " + std::to_string(step.command) + "/" +
                           std::to_string(step.transaction.value_or(-1)) + " " + step.indexVariable + "=" +
                           std::to_string(step.indexValue) + ":";
        for (const auto& variable : step.variables) text += " " + variable;
        computed.push_back(std::move(text));
    }
    for (const auto& name : plan->listed) {
        const auto facts = on.FactsOf(name);
        std::string text = name + ": " + std::to_string(facts->type.code ? static_cast<int>(*facts->type.code) : -1) +
                           "/" + std::to_string(facts->type.size.value_or(-1)) + " flags";
        for (const auto& [flag, set] : facts->classFlags) text += " " + std::to_string(flag) + (set ? "+" : "-");
        text += std::string(facts->preRead ? " pre" : "") + (facts->postRead ? " post" : "");
        computed.push_back(std::move(text));
    }
    // Every variable as computed now (entries copied from the code tables
    // the kernel hands out) and as the kernel hands it out, prepared in
    // this host from the values of the moment it was first handed out.
    const auto shown = [](const std::string& name, const HostVariable& variable) {
        std::string text = name + ": " + variable.label.value_or("-") + (variable.Valid() ? " valid /" : " invalid /");
        if (const auto* type = variable.Type()) {
            for (const auto& [value, entry] : type->enums) {
                text += " " + std::to_string(value) + "=" + (entry ? entry->Description() : "?");
            }
        }
        return text;
    };
    for (const auto& item : on.model()->items->items) {
        if (!item->Id() || item->Id()->Kind() != ItemKind::Variable) continue;
        const auto& name = item->Id()->Name();
        computed.push_back("computed " + shown(name, *on.ComputeVariable(name)));
        const auto handedOut = on.kernel()->GetVariable(item->Id());
        const auto* taken = dynamic_cast<const RegisteredVariable*>(handedOut.get());
        computed.push_back("handed out " +
                           shown(name, taken ? *taken->attributes() : dynamic_cast<const HostVariable&>(*handedOut)));
    }
    return computed;
}

// How a host that shares its computations came by its catalogue: it had the
// component register its own, or it took the one the others share.
enum class Catalogue { RegisteredItself, Taken };

std::unique_ptr<ReferenceHost> SharingHost(const std::shared_ptr<ReferenceHost::SharedComputations>& shared,
                                           Catalogue catalogue) {
    auto made = std::make_unique<ReferenceHost>();
    if (catalogue == Catalogue::Taken) {
        made->RegisterCatalogue(shared);
    } else {
        made->RegisterCatalogue();
        made->ShareComputations(shared);
    }
    return made;
}

class SharedComputations : public ::testing::TestWithParam<Catalogue> {
protected:
    std::unique_ptr<ReferenceHost> SharingHost(const std::shared_ptr<ReferenceHost::SharedComputations>& shared) {
        return host::SharingHost(shared, GetParam());
    }
};

INSTANTIATE_TEST_SUITE_P(Catalogues, SharedComputations,
                         ::testing::Values(Catalogue::RegisteredItself, Catalogue::Taken), [](const auto& info) {
                             return info.param == Catalogue::Taken ? "CatalogueTaken" : "CatalogueRegisteredItself";
                         });

// Hosts with values of their own, one of them sharing what an earlier host
// computed and one computing alone, go through the same steps: each step
// they compute the same, whatever the earlier host left to share.
TEST_P(SharedComputations, AHostSharingComputesWhatItWouldAlone) {
    const auto shared = std::make_shared<ReferenceHost::SharedComputations>();
    const auto names = [] {
        ReferenceHost scratch;
        scratch.RegisterCatalogue();
        return DeviceAddresses::Of(scratch).parameters;
    }();
    ASSERT_GE(names.size(), 2u);
    const auto first = names.begin()->second;
    const auto last = names.rbegin()->second;

    // Unlocked: variables are prepared valid here, as they are nowhere else.
    auto earlier = SharingHost(shared);
    earlier->values().Set(names::kUnlockParameter, Variant(673));
    earlier->values().Set(names::kParameterIndex, Variant(last));
    EverythingComputed(*earlier);

    auto sharing = SharingHost(shared);
    ReferenceHost alone;
    alone.RegisterCatalogue();
    const std::vector<std::pair<const char*, std::vector<std::pair<std::string, Variant>>>> steps = {
        {"as registered", {}},
        {"another parameter index", {{names::kParameterIndex, Variant(first)}}},
        {"the earlier host's values",
         {{names::kUnlockParameter, Variant(673)}, {names::kParameterIndex, Variant(last)}}},
        {"locked otherwise", {{names::kUnlockParameter, Variant(412)}}},
    };
    for (const auto& [step, values] : steps) {
        for (const auto& [name, value] : values) {
            sharing->values().Set(name, value);
            alone.values().Set(name, value);
        }
        EXPECT_EQ(EverythingComputed(*sharing), EverythingComputed(alone)) << step;
    }
}

// A registered variable is prepared once, from the values of the moment it
// is first handed out. A result computed on another host is taken only
// where the variables it had handed out were prepared from the same values
// here; otherwise the host computes it itself, from its own.
TEST_P(SharedComputations, AResultIsTakenOnlyWhereItsHandedOutVariablesWerePreparedAlike) {
    const auto shared = std::make_shared<ReferenceHost::SharedComputations>();
    auto first = SharingHost(shared);
    // A variable whose facts have a registered variable handed out that was
    // prepared from a current value.
    std::string variable;
    std::pair<std::string, ValueReads> handedOut;
    for (const auto& name : PlanUpload(*first).listed) {
        first->FactsOf(name);
        const auto* entry = shared->facts.Find(name, first->values());
        if (!entry) continue;
        for (const auto& out : entry->handedOut) {
            if (!out.preparedFrom.empty()) {
                variable = name;
                handedOut = {first->model()->items->items.at(out.position)->Id()->Name(), out.preparedFrom};
            }
        }
        if (!variable.empty()) break;
    }
    ASSERT_FALSE(variable.empty()) << "no variable's facts depend on a prepared variable";
    const auto& [prepared, preparedFrom] = handedOut;
    const auto& [read, value] = preparedFrom.front();
    const auto kept = shared->facts.size();

    auto alike = SharingHost(shared);
    alike->FactsOf(variable);
    EXPECT_EQ(shared->facts.size(), kept) << "prepared now, from the same values: taken";

    auto otherwise = SharingHost(shared);
    otherwise->values().Set(read, Variant(value.ToInteger() + 1));
    ASSERT_NE(otherwise->kernel()->GetVariable(otherwise->MakeId(prepared, ItemKind::Variable)), nullptr);
    otherwise->values().Set(read, value);
    otherwise->FactsOf(variable);
    EXPECT_EQ(shared->facts.size(), kept + 1) << prepared << " was prepared from another " << read << ": computed";
}

// Devices of one kind that differ in identity and tag plan their uploads
// alike: the plan is made once.
TEST_P(SharedComputations, HostsOfDevicesAlikeTakeOneUploadPlan) {
    const auto shared = std::make_shared<ReferenceHost::SharedComputations>();
    std::vector<std::unique_ptr<ReferenceHost>> hosts;
    for (int device = 1; device <= 3; ++device) {
        hosts.push_back(SharingHost(shared));
        hosts.back()->values().Set(names::kDeviceId, Variant(device));
        hosts.back()->values().Set("tag", Variant("LT-00" + std::to_string(device)));
    }
    const auto plan = UploadPlanOf(*hosts.front());
    EXPECT_FALSE(plan->steps.empty());
    EXPECT_EQ(UploadPlanOf(*hosts[1]), plan);
    EXPECT_EQ(UploadPlanOf(*hosts[2]), plan);
    EXPECT_TRUE(hosts[2]->diagnostics().empty());

    hosts[2]->trace().Enable(true);
    EXPECT_NE(UploadPlanOf(*hosts[2]), plan) << "a host whose trace records plans itself";
}

TEST_P(SharedComputations, OnlyHostsOfOneCatalogueOnOneThreadShareAndAnAlteredHostStops) {
    const auto shared = std::make_shared<ReferenceHost::SharedComputations>();
    auto first = SharingHost(shared);
    first->TypeOf("device_status");
    const auto kept = shared->facts.size();
    ASSERT_GT(kept, 0u);

    ReferenceHost unregistered;
    EXPECT_THROW(unregistered.ShareComputations(shared), HostError);
    ReferenceHost larger;
    larger.RegisterCatalogue();
    larger.model()->items->Add(larger.NewVariable("one_more_variable"));
    EXPECT_THROW(larger.ShareComputations(shared), HostError);
    EXPECT_THROW(std::async(std::launch::async, [&] { SharingHost(shared); }).get(), HostError);

    // Once registered, an item more or an alteration: the host keeps its
    // own computations, and the shared ones stay as they were.
    const std::vector<std::pair<const char*, std::function<void(ReferenceHost&)>>> changes = {
        {"an array altered", [](ReferenceHost& h) { h.AlterArray("dynamic_variables", [](HostArray&) {}); }},
        {"a variable withheld", [](ReferenceHost& h) { h.WithholdVariable("parOperationCode"); }},
        {"an item registered", [](ReferenceHost& h) { h.model()->items->Add(h.NewVariable("one_more_variable")); }},
    };
    for (const auto& [change, apply] : changes) {
        auto changed = SharingHost(shared);
        apply(*changed);
        changed->TypeOf("device_status");
        changed->TypeOf("device_status");
        EXPECT_EQ(changed->KeptComputations(), 1u) << change;
        EXPECT_EQ(shared->facts.size(), kept) << change;
    }
}

// A fleet's hosts take one catalogue: what was registered is never written,
// each host reads its own values, builds its own arrays and keeps its own
// additions, and hosts that prepared a variable from the same values hold
// one copy of its attributes.
TEST(TakenCatalogue, EachHostKeepsItsOwnOfWhatItWritesAndSharesTheRest) {
    const auto shared = std::make_shared<ReferenceHost::SharedComputations>();
    auto locked = SharingHost(shared, Catalogue::Taken);
    auto lockedToo = SharingHost(shared, Catalogue::Taken);
    auto unlocked = SharingHost(shared, Catalogue::Taken);
    locked->values().Set(names::kUnlockParameter, Variant(412));
    lockedToo->values().Set(names::kUnlockParameter, Variant(412));
    unlocked->values().Set(names::kUnlockParameter, Variant(673));
    locked->values().Set("tag", Variant("LT-001"));
    unlocked->values().Set("tag", Variant("LT-002"));

    const auto handedOut = [](ReferenceHost& host, const std::string& name) {
        const auto variable = host.kernel()->GetVariable(host.MakeId(name, ItemKind::Variable));
        EXPECT_NE(dynamic_cast<const RegisteredVariable*>(variable.get()), nullptr) << name;
        return std::static_pointer_cast<RegisteredVariable>(variable);
    };
    EXPECT_EQ(handedOut(*locked, "tag")->Value().AsString(), "LT-001");
    EXPECT_EQ(handedOut(*unlocked, "tag")->Value().AsString(), "LT-002");

    std::size_t apart = 0;
    std::size_t alike = 0;
    for (const auto& item : shared->catalogue->model()->items->items) {
        if (!item->Id() || item->Id()->Kind() != ItemKind::Variable) continue;
        const auto& name = item->Id()->Name();
        const auto one = handedOut(*locked, name);
        const auto two = handedOut(*lockedToo, name);
        const auto three = handedOut(*unlocked, name);
        EXPECT_EQ(one->attributes(), two->attributes()) << name << ": prepared from the same values";
        if (one->Valid() != three->Valid()) {
            ++apart;
            EXPECT_NE(one->attributes(), three->attributes()) << name;
        } else {
            ++alike;
        }
        const auto& registered = static_cast<const HostVariable&>(*item);
        EXPECT_FALSE(registered.label || registered.varType || registered.validWritten) << name << " written";
    }
    EXPECT_GT(apart, 0u) << "no variable is prepared otherwise when unlocked";
    EXPECT_GT(alike, 0u);

    // An array resolved from the same values is resolved once; one altered
    // is built into an object of the altered host's own.
    EXPECT_EQ(locked->ResolveArrayElements("dynamic_variables"), lockedToo->ResolveArrayElements("dynamic_variables"));
    unlocked->AlterArray("dynamic_variables", [](HostArray& array) {
        static_cast<HostArrayElementList&>(*array.elements).elements.clear();
    });
    const auto* own = locked->ResolveArrayElements("dynamic_variables");
    const auto* altered = unlocked->ResolveArrayElements("dynamic_variables");
    ASSERT_NE(own, nullptr);
    ASSERT_NE(altered, nullptr);
    EXPECT_NE(own->array, altered->array);
    EXPECT_FALSE(own->elements.empty());
    EXPECT_TRUE(altered->elements.empty());

    // An item added is the adding host's alone.
    lockedToo->model()->items->Add(lockedToo->NewVariable("one_more_variable"));
    EXPECT_NE(lockedToo->model()->items->Find("one_more_variable", ItemKind::Variable), nullptr);
    EXPECT_EQ(locked->model()->items->Find("one_more_variable", ItemKind::Variable), nullptr);
    EXPECT_NE(lockedToo->model()->items->Find("tag", ItemKind::Variable), nullptr);

    ReferenceHost registered;
    registered.RegisterCatalogue();
    EXPECT_THROW(registered.RegisterCatalogue(shared), HostError) << "a host registers once";
    EXPECT_THROW(std::async(std::launch::async, [&] { SharingHost(shared, Catalogue::Taken); }).get(), HostError);
}

}  // namespace
}  // namespace dd::host
