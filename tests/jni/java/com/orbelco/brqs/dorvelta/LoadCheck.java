package com.orbelco.brqs.dorvelta;

/**
 * Loads the native library the way the activity does and calls every native
 * it declares there (all but nativeInit, which would start the whole game), so
 * that each exported name is proven to bind. Exits 0 when all answered.
 */
public class LoadCheck {
    public static void main(String[] args) {
        System.load(args[0]);
        boolean ok = !QuorvanRenderer.nativeKeyDown(24) && QuorvanRenderer.nativeKeyDown(82);
        QuorvanRenderer.nativeTouchesBegin(1, 1f, 1f);
        QuorvanRenderer.nativeTouchesMove(1, 2f, 2f);
        QuorvanRenderer.nativeTouchesMoveAll(new int[] {1}, new float[] {3f}, new float[] {3f});
        QuorvanRenderer.nativeTouchesEnd(1, 3f, 3f);
        QuorvanRenderer.nativeTouchesCancel(7, 0f, 0f);
        QuorvanRenderer.nativeTouchesCancelAll(new int[0], new float[0], new float[0]);
        QuorvanRenderer.nativeOnPause();
        QuorvanRenderer.nativeOnResume();
        QuorvanRenderer.nativeRender();
        ok &= Quorvan.PushMsg("x") == 0;
        ok &= Quorvan.Friend(9, "a", "b", "c") == 0;
        ok &= Quorvan.LogIn(0, "", "", "", "", "", "", "") == 0;
        ok &= Quorvan.ChocoPresentInvite(-10) == 0;
        Quorvan.ChocoPresentChocoSchool(-10);
        Quorvan.SchoolInvite(-10);
        ok &= Quorvan.ChocoPresentProud(-10) == 0;
        ok &= Quorvan.CHNPayment(1) == 0;
        ok &= Quorvan.OrbelcoGetBalanceReturn("not json", 0L, "") == 0;
        ok &= Quorvan.payCallBack(0) == 1;
        Quorvan.cppProcessForItem1("", "");
        Quorvan.cppProcessForItem2("", "");
        Quorvan.cppProcessForItem3("", "");
        Quorvan.cppProcessForItem4("", "");
        Quorvan.cppProcessForItem5("", "");
        Quorvan.cppProcessForItem6("", "");
        Quorvan.cppCheckingItemListGet();
        Quorvan.cppSetPendingtoFalse();
        ok &= Quorvan.LogOut(0) == 0;
        ok &= Quorvan.GameOut(0) == 0;
        System.out.println(ok ? "all natives bound" : "a native answered wrongly");
        System.exit(ok ? 0 : 1);
    }
}
