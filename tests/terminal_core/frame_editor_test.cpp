// The editor of the user-frame page: a commit stores what the controls show into the slots
// they were showing, then shows the slots the tabs now select.
#include <gtest/gtest.h>

#include "terminal/frame_editor_core.h"

using namespace zyr::terminal;

namespace {

struct FrameEditorTest : ::testing::Test {
    Rx2Settings settings;
    FrameEditor editor{settings};
};

TEST_F(FrameEditorTest, FirstCommitMarksOnlyTheCommittedFrame) {
    const FrameControls shown = editor.READ_FRAME_SET(0);
    editor.commit(shown, editor.READ_DATA_SET(0), 0, 0);
    EXPECT_EQ(settings.Frame_Head[0], "AAAA");
    for (int k = 1; k < zyr::kUserFrames; ++k) EXPECT_EQ(settings.Frame_Head[k], "88") << k;
}

TEST_F(FrameEditorTest, TabChangeCommitsTheOldFrameAndShowsTheNewOne) {
    settings.tables.Frame_Enable[4] = true;
    settings.tables.Frame_DataType[4][0] = zyr::Uint8;
    // Frame 3 (index 2) showing; the user picks Float for value 1, then the tab of frame 5.
    editor.Last_FrameSetNum = 2;
    FrameControls edited = editor.READ_FRAME_SET(2);
    edited.types[0] = zyr::Float;
    const FrameEditor::Shown shown = editor.commit(edited, editor.READ_DATA_SET(0), 4, 0);
    EXPECT_EQ(settings.tables.Frame_DataType[2][0], zyr::Float);
    EXPECT_EQ(settings.Frame_Head[2], "AAAA");
    EXPECT_EQ(editor.Last_FrameSetNum, 4);
    EXPECT_TRUE(shown.frame.enable);
    EXPECT_EQ(shown.frame.types[0], zyr::Uint8);
    EXPECT_EQ(settings.Frame_Head[4], "88");  // shown, not committed
}

TEST_F(FrameEditorTest, ContainerSlotsFollowTheSameRule) {
    editor.Last_DataSetNum = 3;
    settings.tables.Data_From[7] = 2;
    settings.tables.Data_Addr[7] = 11;
    const FrameEditor::Shown shown = editor.commit(editor.READ_FRAME_SET(0), DataControls{5, 17}, 0, 7);
    EXPECT_EQ(settings.tables.Data_From[3], 5);
    EXPECT_EQ(settings.tables.Data_Addr[3], 17);
    EXPECT_EQ(editor.Last_DataSetNum, 7);
    EXPECT_EQ(shown.data, (DataControls{2, 11}));
}

TEST_F(FrameEditorTest, TypeOutsideTheListShowsNoSelection) {
    settings.tables.Frame_DataType[1][3] = 7;
    EXPECT_EQ(editor.READ_FRAME_SET(1).types[3], -1);
    EXPECT_EQ(editor.READ_FRAME_SET(1).types[2], zyr::Int16);
}

TEST(FrameTexts, FunctionCodeAndWord) {
    EXPECT_EQ(functionCodeLabel(0), "功能码：F1");
    EXPECT_EQ(functionCodeLabel(9), "功能码：FA");
    EXPECT_EQ(functionWord(0), "A1");
    EXPECT_EQ(functionWord(8), "A9");
    EXPECT_EQ(functionWord(9), "AA");
}

}  // namespace
