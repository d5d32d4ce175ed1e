/*
 * Checks a registry that makes objects from class names given as text, where each name belongs to
 * one base kind and a lookup gives null unless it asks for that kind. A fixture fills a fresh
 * registry for each of its tests with two unrelated families of small classes and one factory that
 * throws. A table of names then runs against it, followed by tests of repeated creation, refused
 * registrations and use from several threads. One test instead goes through the free functions,
 * whose registrations are shared by the whole process.
 */
#include "core/dynamic.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <thread>
#include <vector>

namespace {

// Two base kinds, as cuts and parts are, with a few classes of each.
class CTestShape
{
  public:
    // Created objects are held and deleted through a pointer to this base, so the destructor must
    // be virtual.
    virtual ~CTestShape() = default;
    [[nodiscard]] virtual std::string Kind() const = 0;
    int size = 7;  // the default every new shape starts with
};

class CTestCircle : public CTestShape
{
  public:
    [[nodiscard]] std::string Kind() const override { return "circle"; }
};

class CTestSquare : public CTestShape
{
  public:
    // Runs after the base has set 7, so a new square has size 3; a wrong size shows that this
    // constructor was skipped.
    CTestSquare() { size = 3; }
    [[nodiscard]] std::string Kind() const override { return "square"; }
};

class CTestPart
{
  public:
    virtual ~CTestPart() = default;
};

class CTestRoundPart : public CTestPart
{};

// Has the signature of a factory for shapes but always throws. The lookup table expects null for
// it, so the registry has to catch the exception instead of passing it on.
std::unique_ptr<CTestShape> FailToAllocate()
{
    throw std::bad_alloc();
}

class FactoryRegistry : public testing::Test
{
  protected:
    // The inner parentheses keep the comma between template arguments from splitting the macro's
    // argument; the last call has one template argument and needs none.
    FactoryRegistry()
    {
        EXPECT_TRUE((registry.RegisterClass<CTestShape, CTestCircle>("CTestCircle")));
        EXPECT_TRUE((registry.RegisterClass<CTestShape, CTestSquare>("CTestSquare")));
        EXPECT_TRUE((registry.RegisterClass<CTestPart, CTestRoundPart>("CTestRoundPart")));
        EXPECT_TRUE(registry.RegisterClass<CTestShape>("CTestHuge", &FailToAllocate));
    }

    DYNAMIC::CFactoryRegistry registry;
};

// Names as files give them, looked up as shapes: the kind made, or empty for null.
struct CShapeLookup
{
    // Becomes part of the test's name, where spaces and empty text are not allowed, so className
    // can't serve for it.
    const char* name;
    const char* className;
    const char* kind;
};

class FactoryRegistryShapes : public FactoryRegistry,
                              public testing::WithParamInterface<CShapeLookup>
{};

TEST_P(FactoryRegistryShapes, CreatesOnlyExactlyNamedClassesOfTheAskedKind)
{
    const CShapeLookup& c = GetParam();
    const std::unique_ptr<CTestShape> shape = registry.CreateObject<CTestShape>(c.className);
    // An empty kind marks a row that expects null, and the test must return before the pointer is
    // used.
    if (*c.kind == '\0') {
        EXPECT_EQ(shape, nullptr);
        return;
    }
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->Kind(), c.kind);
}

INSTANTIATE_TEST_SUITE_P(FactoryRegistry, FactoryRegistryShapes,
                         testing::Values(CShapeLookup{"Circle", "CTestCircle", "circle"},
                                         CShapeLookup{"Square", "CTestSquare", "square"},
                                         CShapeLookup{"OtherCase", "ctestcircle", ""},
                                         CShapeLookup{"TrailingSpace", "CTestCircle ", ""},
                                         CShapeLookup{"Prefix", "CTestCirc", ""},
                                         CShapeLookup{"Longer", "CTestCircleX", ""},
                                         CShapeLookup{"Empty", "", ""},
                                         CShapeLookup{"UnregisteredBase", "CTestShape", ""},
                                         CShapeLookup{"OtherKind", "CTestRoundPart", ""},
                                         CShapeLookup{"AllocationFails", "CTestHuge", ""}),
                         [](const testing::TestParamInfo<CShapeLookup>& param) {
                             return param.param.name;
                         });

TEST_F(FactoryRegistry, EveryCallMakesANewObjectWithTheDefaults)
{
    const auto first = registry.CreateObject<CTestShape>("CTestSquare");
    const auto second = registry.CreateObject<CTestShape>("CTestSquare");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Both objects are still alive here, so differing addresses prove two objects; a freed one's
    // address could have been reused.
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(first->size, CTestSquare().size);
    EXPECT_NE(registry.CreateObject<CTestPart>("CTestRoundPart"), nullptr);
    EXPECT_EQ(registry.CreateObject<CTestPart>("CTestCircle"), nullptr);
}

TEST_F(FactoryRegistry, RefusesTakenAndEmptyNames)
{
    // A second class under a taken name, of either kind, is refused and the first one stays.
    EXPECT_FALSE((registry.RegisterClass<CTestShape, CTestSquare>("CTestCircle")));
    // Names are shared across kinds: a part can't take a name that a shape holds, and the refused
    // attempt leaves nothing to find as a part.
    EXPECT_FALSE((registry.RegisterClass<CTestPart, CTestRoundPart>("CTestCircle")));
    EXPECT_EQ(registry.CreateObject<CTestShape>("CTestCircle")->Kind(), "circle");
    EXPECT_EQ(registry.CreateObject<CTestPart>("CTestCircle"), nullptr);

    EXPECT_FALSE((registry.RegisterClass<CTestShape, CTestCircle>("")));
    EXPECT_FALSE(registry.RegisterClass<CTestShape>("CTestNull", nullptr));
    EXPECT_FALSE(registry.IsRegistered("CTestNull"));
    EXPECT_TRUE(registry.IsRegistered("CTestRoundPart"));
}

// A subsystem's registration function, as the mains call it: harmless when called again.
void RegisterDynamicTestClasses()
{
    // A second call skips the registrations altogether, so it never meets the refusal that a taken
    // name gets.
    static std::once_flag once;
    std::call_once(once, [] {
        DYNAMIC::RegisterClass<CTestShape, CTestCircle>("CDynamicTestCircle");
        DYNAMIC::RegisterClass<CTestPart, CTestRoundPart>("CDynamicTestRoundPart");
    });
}

TEST(FactoryRegistryGlobal, RegistrationFunctionsMayBeCalledTwice)
{
    RegisterDynamicTestClasses();
    RegisterDynamicTestClasses();
    const auto shape = DYNAMIC::CreateObject<CTestShape>("CDynamicTestCircle");
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->Kind(), "circle");
    EXPECT_NE(DYNAMIC::CreateObject<CTestPart>("CDynamicTestRoundPart"), nullptr);
    EXPECT_EQ(DYNAMIC::CreateObject<CTestShape>("CDynamicTestRoundPart"), nullptr);
    // Registering a taken name directly is refused quietly.
    EXPECT_FALSE((DYNAMIC::RegisterClass<CTestShape, CTestSquare>("CDynamicTestCircle")));
}

TEST_F(FactoryRegistry, RegistersAndLooksUpFromSeveralThreads)
{
    constexpr int kThreads = 4;
    constexpr int kNamesPerThread = 100;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // The thread number is copied, since the loop changes its variable while the threads run.
        // It makes all 400 names distinct, from CTestThread0_0 to CTestThread3_99, so no
        // registration may be refused.
        threads.emplace_back([this, t] {
            for (int i = 0; i < kNamesPerThread; ++i) {
                const std::string name =
                    "CTestThread" + std::to_string(t) + "_" + std::to_string(i);
                EXPECT_TRUE((registry.RegisterClass<CTestShape, CTestCircle>(name)));
                EXPECT_NE(registry.CreateObject<CTestShape>("CTestSquare"), nullptr);
            }
        });
    }
    // Every thread must be joined before the names are checked, and destroying one still joinable
    // would end the program.
    for (auto& thread : threads)
        thread.join();
    for (int t = 0; t < kThreads; ++t) {
        for (int i = 0; i < kNamesPerThread; ++i) {
            const std::string name = "CTestThread" + std::to_string(t) + "_" + std::to_string(i);
            EXPECT_NE(registry.CreateObject<CTestShape>(name), nullptr) << name;
        }
    }
}

}  // namespace
