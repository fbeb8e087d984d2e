// The command line: accepted forms, and a clear message with exit code 2 for anything else.
#include <gtest/gtest.h>

#include "startup/CommandLine.h"

using Tallowick::CommandLine;

TEST(CommandLineTest, AcceptsEveryOption) {
    // Mixes both ways of giving a value, as the next argument and after an equals sign, so neither
    // form can break unnoticed.
    auto cl = CommandLine::Parse({"--headless", "--frames", "30", "--seconds=2.5", "--screenshot", "out.png",
                                  "--width", "360", "--height=640"});
    ASSERT_EQ(cl.outcome(), CommandLine::Outcome::Run) << cl.error();
    EXPECT_TRUE(cl.options().headless);
    EXPECT_EQ(cl.options().frames, 30);
    EXPECT_FLOAT_EQ(cl.options().seconds, 2.5f);
    EXPECT_EQ(cl.options().screenshot, "out.png");
    EXPECT_EQ(cl.options().width, 360);
    EXPECT_EQ(cl.options().height, 640);
    EXPECT_EQ(cl.exitCode(), 0);

    // An empty command line is a valid run, not a call for help, and these checks pin the default
    // window size of 720 by 1280.
    auto none = CommandLine::Parse(std::vector<std::string>{});
    EXPECT_EQ(none.outcome(), CommandLine::Outcome::Run);
    EXPECT_FALSE(none.options().headless);
    EXPECT_EQ(none.options().width, 720);
    EXPECT_EQ(none.options().height, 1280);

    // "--help" wins over the unknown option behind it: the outcome is Help with exit code 0, and
    // "--bogus" does not turn it into an error.
    auto help = CommandLine::Parse({"--frames", "3", "--help", "--bogus"});
    EXPECT_EQ(help.outcome(), CommandLine::Outcome::Help);
    EXPECT_EQ(help.exitCode(), 0);
    EXPECT_NE(CommandLine::Usage().find("--screenshot FILE"), std::string::npos);
}

TEST(CommandLineTest, RejectsBadInputWithAClearMessage) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // Each row holds the arguments and the full message. Several rows sit on an edge of a rule:
    // "12abc" starts with a number but must be one to its end, "nan" is text that number parsers
    // commonly accept, and "--screenshot=" has a value that is empty, unlike "--frames" with none
    // at all. In the fault list "no-fill,slow" the valid first name does not rescue the second,
    // and the message quotes only the name it does not know.
    const Case cases[] = {
        {{"--fullscreen"}, "tallowick: unknown option '--fullscreen' (see --help)"},
        {{"-x"}, "tallowick: unknown option '-x' (see --help)"},
        {{"level3"}, "tallowick: unexpected argument 'level3' (see --help)"},
        {{"--frames"}, "tallowick: option '--frames' needs a value"},
        {{"--frames", "0"}, "tallowick: '--frames' expects a whole number of 1 or more, not '0'"},
        {{"--frames", "12abc"}, "tallowick: '--frames' expects a whole number of 1 or more, not '12abc'"},
        {{"--frames", "-3"}, "tallowick: '--frames' expects a whole number of 1 or more, not '-3'"},
        {{"--seconds", "nan"},
         "tallowick: '--seconds' expects a number above 0 and at most 1000000, not 'nan'"},
        {{"--seconds", "-1"},
         "tallowick: '--seconds' expects a number above 0 and at most 1000000, not '-1'"},
        {{"--width", "0"}, "tallowick: '--width' expects a whole number from 1 to 8192, not '0'"},
        {{"--height", "99999"}, "tallowick: '--height' expects a whole number from 1 to 8192, not '99999'"},
        {{"--screenshot="}, "tallowick: '--screenshot' expects a file name"},
        {{"--headless=yes"}, "tallowick: option '--headless' takes no value"},
        {{"--replay"}, "tallowick: '--replay' expects a tap script file"},
        {{"--record="}, "tallowick: '--record' expects a tap script file"},
        {{"--record-audio="}, "tallowick: '--record-audio' expects a WAV file"},
        {{"--ui-demo=effects"},
         "tallowick: '--ui-demo' takes no value, 'popup', 'game', 'settings', 'store', 'ad', 'map[:LEVEL]', 'menu:LEVEL', 'wheel', 'wheel:spin' or 'wheel:reward', not 'effects'"},
        {{"--ui-demo=map:0"}, "tallowick: '--ui-demo=map:LEVEL' expects a level of 1 or more, not '0'"},
        {{"--ui-demo=wheel:twice"},
         "tallowick: '--ui-demo' takes no value, 'popup', 'game', 'settings', 'store', 'ad', 'map[:LEVEL]', 'menu:LEVEL', 'wheel', 'wheel:spin' or 'wheel:reward', not 'wheel:twice'"},
        {{"--ui-demo=menu:57"},
         "tallowick: '--ui-demo=menu:LEVEL' changes the saved progress: give it a --data-dir of its own"},
        {{"--ui-demo=wheel:spin"},
         "tallowick: '--ui-demo=wheel:spin' pays coins into the save: give it a --data-dir of its own"},
        {{"--ui-demo=wheel:reward", "--frames", "9"},
         "tallowick: '--ui-demo=wheel:reward' pays coins into the save: give it a --data-dir of its own"},
        {{"--seed", "-4"}, "tallowick: '--seed' expects a whole number of 0 or more, not '-4'"},
        {{"--skin"}, "tallowick: '--skin' expects a board skin id"},
        {{"--seed", "x"}, "tallowick: '--seed' expects a whole number of 0 or more, not 'x'"},
        {{"--ad-faults", "no-fill,slow"},
         "tallowick: '--ad-faults' knows no-fill, fail-load, fail-init, close-early, complete-twice and "
         "late-completion, not 'slow'"},
        {{"--ad-faults="}, "tallowick: '--ad-faults' expects a list of faults"},
    };
    for (const Case& c : cases) {
        // The expected text labels the first and last checks below, so a failing row can be found
        // without counting.
        auto cl = CommandLine::Parse(c.args);
        EXPECT_EQ(cl.outcome(), CommandLine::Outcome::Error) << c.message;
        // The whole message is compared, so any change of wording, such as a new "--ui-demo" value
        // in the list of choices, needs its rows here updated as well.
        EXPECT_EQ(cl.error(), c.message);
        EXPECT_EQ(cl.exitCode(), 2);
    }
}

TEST(CommandLineTest, ReplayRecordAndSeedAreRead) {
    auto cl =
        CommandLine::Parse(std::vector<std::string>{"--replay", "a.tap", "--record=b.tap", "--seed", "42"});
    ASSERT_EQ(cl.outcome(), CommandLine::Outcome::Run) << cl.error();
    EXPECT_EQ(cl.options().replay, "a.tap");
    EXPECT_EQ(cl.options().record, "b.tap");
    EXPECT_EQ(cl.options().seed, 42u);
    // Without the option the seed tests as false, which lets a caller see that none was given.
    EXPECT_FALSE(CommandLine::Parse(std::vector<std::string>{}).options().seed);
    // One comma-separated value switches on several faults. The check on adNoFill shows that
    // faults left out of the list stay off.
    auto ads = CommandLine::Parse(std::vector<std::string>{"--ad-faults", "close-early,late-completion"});
    ASSERT_EQ(ads.outcome(), CommandLine::Outcome::Run) << ads.error();
    EXPECT_TRUE(ads.options().adCloseEarly);
    // This fault is held as a number rather than a flag; the test requires it to be above 0 and
    // leaves the amount open.
    EXPECT_GT(ads.options().adLateCompletion, 0);
    EXPECT_FALSE(ads.options().adNoFill);
    auto sound = CommandLine::Parse(std::vector<std::string>{"--record-audio", "mix.wav", "--ui-demo=settings"});
    ASSERT_EQ(sound.outcome(), CommandLine::Outcome::Run) << sound.error();
    EXPECT_EQ(sound.options().recordAudio, "mix.wav");
    // Each form of "--ui-demo" with a value has an option field of its own. The plain uiDemo stays
    // off, so code that tests it does not also react to the settings demo.
    EXPECT_TRUE(sound.options().uiDemoSettings);
    EXPECT_FALSE(sound.options().uiDemo);
    // The skin id contains a space and arrives as one argument; it must be kept whole and not
    // split.
    auto ad = CommandLine::Parse(std::vector<std::string>{"--skin", "Skin Metal", "--ui-demo=ad"});
    ASSERT_EQ(ad.outcome(), CommandLine::Outcome::Run) << ad.error();
    EXPECT_EQ(ad.options().skin, "Skin Metal");
    // The ad demo sets the store flag along with its own, so both must be true together.
    EXPECT_TRUE(ad.options().uiDemoStore && ad.options().uiDemoAd);
    EXPECT_FALSE(ad.options().uiDemo);
    // The same "wheel:spin" is refused in the table of bad input, where it stands without a data
    // directory. With "--data-dir" it runs, so the two tests together pin the rule from both
    // sides.
    auto wheel = CommandLine::Parse(std::vector<std::string>{"--ui-demo=wheel:spin", "--data-dir", "d"});
    ASSERT_EQ(wheel.outcome(), CommandLine::Outcome::Run) << wheel.error();
    EXPECT_EQ(wheel.options().uiDemoWheel, "spin");
    // The bare form is stored as "open" and needs no data directory, unlike the two forms that pay
    // coins.
    EXPECT_EQ(CommandLine::Parse(std::vector<std::string>{"--ui-demo=wheel"}).options().uiDemoWheel, "open");
}

TEST(CommandLineStage, StageAndScriptedTapsAreReadAndBadTapsRefused) {
    using Tallowick::CommandLine;
    // The first tap's value begins with a minus sign and must still be read as the value of
    // "--tap", not as another option. Repeated taps add up in the order given instead of replacing
    // one another.
    auto ok = CommandLine::Parse(
        std::vector<std::string>{"--stage", "s.json", "--tap", "-1.5,2@0.5", "--tap=3,4@1"});
    ASSERT_EQ(ok.outcome(), CommandLine::Outcome::Run);
    EXPECT_EQ(ok.options().stage, "s.json");
    ASSERT_EQ(ok.options().taps.size(), 2u);
    EXPECT_FLOAT_EQ(ok.options().taps[0].x, -1.5f);
    EXPECT_FLOAT_EQ(ok.options().taps[1].seconds, 1.0f);
    // Each entry breaks the form X,Y@SECONDS in one way: no time, no second coordinate, letters
    // for numbers, a time below 0, and an empty time after the sign.
    for (const char* bad : {"1,2", "1@2", "a,b@1", "1,2@-1", "1,2@"}) {
        auto cl = CommandLine::Parse(std::vector<std::string>{"--tap", bad});
        EXPECT_EQ(cl.outcome(), CommandLine::Outcome::Error) << bad;
    }
}
