package com.orbelco.brqs.dorvelta;

import java.util.ArrayDeque;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;

/**
 * Desktop stand-in of the game's Android activity: the methods the native side
 * calls, answering the way the publisher's services would, and the native entry
 * points it calls back.
 *
 * Behaviour is set with Java system properties, read at each call (so a host may
 * change them while running):
 *   quorvan.channel         answer of getSDKPlatformName (default "dockHive")
 *   quorvan.payplat         answer of getPayPlatName (default "")
 *   quorvan.package         answer of getPkgName (default "com.orbelco.brqs.dorvelta")
 *   quorvan.soundOn         answer of getSoundOn (default "1")
 *   quorvan.login.ok        "false" makes mirel_Login_CHK / mirel_Login answer a failed login (default "true")
 *   quorvan.login.openid    platform open id of the login answer (default "10000001")
 *   quorvan.login.info      the six further login texts, separated by '|' (default "token|key|nick|pic|sig|extra")
 *   quorvan.friends         friends reported before a successful login: rows "kind,openId,nickname,picture"
 *                           separated by ';' (kind 0 plays, 1 can be invited; default none)
 *   quorvan.push            a push text sent with PushMsg after a successful login (default none)
 *   quorvan.nickname        a nickname sent with setNickName after a successful login (default none)
 *   quorvan.answers         "frame" (default): callbacks wait in a queue that runs at the start of the
 *                           next frame (QuorvanRenderer.onDrawFrame, or runQueued()); "thread": a Java
 *                           thread runs them at once, as a UI thread would
 * Answers of the other services, each sent only when its property is set:
 *   quorvan.payment.code        Orbelco_Payment -> CHNPayment(code)
 *   quorvan.receipt.item        Orbelco_Payment -> cppProcessForItem<item>(quorvan.receipt (default
 *                               "receipt"), quorvan.receipt.signature (default "signature")), item 1 to 6;
 *                               0 -> cppSetPendingtoFalse()
 *   quorvan.balance.json        OrbelcoGetBalance -> OrbelcoGetBalanceReturn(json, quorvan.balance.number
 *                               (default 0), quorvan.balance.extra (default ""))
 *   quorvan.pay.code            pay / pay2 -> payCallBack(code)
 *   quorvan.logout.code         mirel_LogOut -> LogOut(code)
 *   quorvan.gameout.code        mirel_GameOut -> GameOut(code)
 *   quorvan.invite.code         JX_Friend_Invite -> ChocoPresentInvite(code)
 *   quorvan.proud.code          JX_Friend_Proud -> ChocoPresentProud(code)
 *   quorvan.schoolInvite.code   mirel_sendMessage_School_Invite -> SchoolInvite(code)
 *
 * Any entry point can also be queued by name with callEntry(name, args...).
 *
 * Every call from the native side is recorded (calls()); savePrefs values are
 * kept for getSavedPref(key). A callback whose native method is not bound is
 * recorded as "unbound:<name>" and skipped.
 */
public class Quorvan {
    private static final Quorvan INSTANCE = new Quorvan();
    private static final List<String> CALLS = new ArrayList<>();
    private static final Map<String, String> PREFS = new HashMap<>();
    private static final ArrayDeque<Runnable> QUEUE = new ArrayDeque<>();
    private static ExecutorService answerThread;

    // ---- Native entry points (bound by name in the native library) ----------
    static native int LogIn(int result, String s1, String s2, String s3, String s4, String s5, String s6, String s7);
    static native int setNickName(String name);
    static native int Friend(int kind, String openId, String nickname, String picture);
    static native int PushMsg(String text);
    static native int fastraLogin(String token);
    static native void ChocoPresentChoco(int code);
    static native void CHNShareResult(int code);
    static native int CHNPayment(int code);
    static native int OrbelcoGetBalanceReturn(String json, long number, String extra);
    static native int payCallBack(int code);
    static native void cppProcessForItem1(String receipt, String signature);
    static native void cppProcessForItem2(String receipt, String signature);
    static native void cppProcessForItem3(String receipt, String signature);
    static native void cppProcessForItem4(String receipt, String signature);
    static native void cppProcessForItem5(String receipt, String signature);
    static native void cppProcessForItem6(String receipt, String signature);
    static native void cppCheckingItemListGet();
    static native void cppSetPendingtoFalse();
    static native int LogOut(int value);
    static native int GameOut(int value);
    static native int ChocoPresentInvite(int code);
    static native void ChocoPresentChocoSchool(int code);
    static native void SchoolInvite(int code);
    static native int ChocoPresentProud(int code);

    // ---- Static methods called by the native side ---------------------------
    public static Object cppCall_logsth() {
        record("cppCall_logsth");
        return INSTANCE;
    }

    public static void openURL(String url) { record("openURL", url); }
    public static void openURL02(String url) { record("openURL02", url); }
    public static void execURL(String url) { record("execURL", url); }
    public static void adCashApp() { record("adCashApp"); }

    public static void Orbelco_Payment() {
        record("Orbelco_Payment");
        answerWithCode("quorvan.payment.code", "CHNPayment", code -> CHNPayment(code));
        answerWithCode("quorvan.receipt.item", "cppProcessForItem", item -> playReceipt(item));
    }

    // A store purchase of item 1 to 6 reports its receipt; 0 reports that it ended without one.
    private static void playReceipt(int item) {
        final String receipt = System.getProperty("quorvan.receipt", "receipt");
        final String signature = System.getProperty("quorvan.receipt.signature", "signature");
        switch (item) {
            case 0: cppSetPendingtoFalse(); break;
            case 1: cppProcessForItem1(receipt, signature); break;
            case 2: cppProcessForItem2(receipt, signature); break;
            case 3: cppProcessForItem3(receipt, signature); break;
            case 4: cppProcessForItem4(receipt, signature); break;
            case 5: cppProcessForItem5(receipt, signature); break;
            case 6: cppProcessForItem6(receipt, signature); break;
            default: record("unknown receipt item " + item); break;
        }
    }

    // ---- Instance methods called on the activity -----------------------------
    public void mirel_Login_CHK() {
        record("mirel_Login_CHK");
        queueLogin();
    }

    public void mirel_Login() {
        record("mirel_Login");
        queueLogin();
    }

    public void mirel_LogOut() {
        record("mirel_LogOut");
        answerWithCode("quorvan.logout.code", "LogOut", code -> LogOut(code));
    }

    public void mirel_GameOut() {
        record("mirel_GameOut");
        answerWithCode("quorvan.gameout.code", "GameOut", code -> GameOut(code));
    }

    public void mirel_sendMessage_School_Invite(String friendId, String nickname, String school, String code, String picture) {
        record("mirel_sendMessage_School_Invite", friendId, nickname, school, code, picture);
        answerWithCode("quorvan.schoolInvite.code", "SchoolInvite", c -> SchoolInvite(c));
    }

    public void JX_Friend_Invite() {
        record("JX_Friend_Invite");
        answerWithCode("quorvan.invite.code", "ChocoPresentInvite", code -> ChocoPresentInvite(code));
    }

    public void JX_Friend_Proud(String a, String b, String c) {
        record("JX_Friend_Proud", a, b, c);
        answerWithCode("quorvan.proud.code", "ChocoPresentProud", code -> ChocoPresentProud(code));
    }

    public void Tarvo_Friend_Proud() { record("Tarvo_Friend_Proud"); }

    public void savePrefs(String key, String value, String playerIndex) {
        record("savePrefs", key, value, playerIndex);
        synchronized (PREFS) {
            PREFS.put(key, value);
            PREFS.put(key + ".player", playerIndex);
        }
    }

    public void OrbelcoGetBalance() {
        record("OrbelcoGetBalance");
        final String json = System.getProperty("quorvan.balance.json");
        if (json == null) return;
        final long number = parseLong(System.getProperty("quorvan.balance.number", "0"));
        final String extra = System.getProperty("quorvan.balance.extra", "");
        later("OrbelcoGetBalanceReturn", () -> OrbelcoGetBalanceReturn(json, number, extra));
    }

    public void pay(String orderId, String price, String amount, String itemNumber) {
        record("pay", orderId, price, amount, itemNumber);
        answerWithCode("quorvan.pay.code", "payCallBack", code -> payCallBack(code));
    }

    public void pay2(String orderId, String price, String amount, String productCode) {
        record("pay2", orderId, price, amount, productCode);
        answerWithCode("quorvan.pay.code", "payCallBack", code -> payCallBack(code));
    }

    public void clickedKeyBack() { record("clickedKeyBack"); }

    public String getSDKPlatformName() {
        record("getSDKPlatformName");
        return System.getProperty("quorvan.channel", "dockHive");
    }

    public String getSoundOn() {
        record("getSoundOn");
        return System.getProperty("quorvan.soundOn", "1");
    }

    public String getPkgName() {
        record("getPkgName");
        return System.getProperty("quorvan.package", "com.orbelco.brqs.dorvelta");
    }

    public String getPayPlatName() {
        record("getPayPlatName");
        return System.getProperty("quorvan.payplat", "");
    }

    // ---- For hosts and tests ----------------------------------------------------
    /** Every call from the native side so far, as "name(arg,arg)" (or "name"), in order. */
    public static String[] calls() {
        synchronized (CALLS) {
            return CALLS.toArray(new String[0]);
        }
    }

    /** The last value savePrefs stored for key (key + ".player" gives its player index), or null. */
    public static String getSavedPref(String key) {
        synchronized (PREFS) {
            return PREFS.get(key);
        }
    }

    /** Runs the callbacks waiting for the next frame, in order; returns how many ran. */
    public static int runQueued() {
        int ran = 0;
        while (true) {
            Runnable next;
            synchronized (QUEUE) {
                next = QUEUE.poll();
            }
            if (next == null) return ran;
            next.run();
            ++ran;
        }
    }

    /**
     * Queues a call of any native entry point, as the platform would make it
     * later (numbers as decimal texts): callEntry("CHNShareResult", "0"),
     * callEntry("cppProcessForItem3", receipt, signature). False for an unknown
     * name or a wrong number of arguments.
     */
    public static boolean callEntry(String name, String... a) {
        final Runnable call = entryCall(name, a);
        if (call == null) return false;
        record("callEntry", name);
        later(name, call);
        return true;
    }

    private static Runnable entryCall(String name, String[] a) {
        final int n = a.length;
        final int code = n >= 1 ? (int) parseLong(a[0]) : 0;
        switch (name + "/" + n) {
            case "LogIn/8": return () -> LogIn(code, a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
            case "setNickName/1": return () -> setNickName(a[0]);
            case "Friend/4": return () -> Friend(code, a[1], a[2], a[3]);
            case "PushMsg/1": return () -> PushMsg(a[0]);
            case "fastraLogin/1": return () -> fastraLogin(a[0]);
            case "ChocoPresentChoco/1": return () -> ChocoPresentChoco(code);
            case "CHNShareResult/1": return () -> CHNShareResult(code);
            case "CHNPayment/1": return () -> CHNPayment(code);
            case "OrbelcoGetBalanceReturn/3": return () -> OrbelcoGetBalanceReturn(a[0], parseLong(a[1]), a[2]);
            case "payCallBack/1": return () -> payCallBack(code);
            case "cppProcessForItem1/2": return () -> cppProcessForItem1(a[0], a[1]);
            case "cppProcessForItem2/2": return () -> cppProcessForItem2(a[0], a[1]);
            case "cppProcessForItem3/2": return () -> cppProcessForItem3(a[0], a[1]);
            case "cppProcessForItem4/2": return () -> cppProcessForItem4(a[0], a[1]);
            case "cppProcessForItem5/2": return () -> cppProcessForItem5(a[0], a[1]);
            case "cppProcessForItem6/2": return () -> cppProcessForItem6(a[0], a[1]);
            case "cppCheckingItemListGet/0": return () -> cppCheckingItemListGet();
            case "cppSetPendingtoFalse/0": return () -> cppSetPendingtoFalse();
            case "LogOut/1": return () -> LogOut(code);
            case "GameOut/1": return () -> GameOut(code);
            case "ChocoPresentInvite/1": return () -> ChocoPresentInvite(code);
            case "ChocoPresentChocoSchool/1": return () -> ChocoPresentChocoSchool(code);
            case "SchoolInvite/1": return () -> SchoolInvite(code);
            case "ChocoPresentProud/1": return () -> ChocoPresentProud(code);
            default: return null;
        }
    }

    /** In "thread" mode: waits until the answer thread has run everything handed to it so far. */
    public static void awaitAnswers() throws Exception {
        final ExecutorService executor;
        synchronized (Quorvan.class) {
            executor = answerThread;
        }
        if (executor != null) executor.submit(() -> { }).get();
    }

    /** Forgets the recorded calls, the saved preferences and any waiting callback. */
    public static void reset() {
        synchronized (CALLS) { CALLS.clear(); }
        synchronized (PREFS) { PREFS.clear(); }
        synchronized (QUEUE) { QUEUE.clear(); }
    }

    // ---- Behind the answers -------------------------------------------------------
    private interface IntCall {
        void run(int code);
    }

    private static void record(String name, String... args) {
        final String line = args.length == 0 ? name : name + "(" + String.join(",", args) + ")";
        synchronized (CALLS) {
            CALLS.add(line);
        }
    }

    private static void answerWithCode(String property, String name, IntCall call) {
        final String value = System.getProperty(property);
        if (value == null) return;
        final int code = (int) parseLong(value);
        later(name, () -> call.run(code));
    }

    // The real services answer later, never inside the call that asked.
    private static void later(String name, Runnable callback) {
        final Runnable guarded = () -> {
            try {
                callback.run();
            } catch (UnsatisfiedLinkError e) {
                record("unbound:" + name);
            }
        };
        synchronized (QUEUE) {
            QUEUE.add(guarded);
        }
        if ("thread".equals(System.getProperty("quorvan.answers"))) {
            answerThread().execute(Quorvan::runQueued);
        }
    }

    // One thread, so that answers keep their order.
    private static synchronized ExecutorService answerThread() {
        if (answerThread == null) {
            answerThread = Executors.newSingleThreadExecutor(r -> {
                final Thread t = new Thread(r, "quorvan-answer");
                t.setDaemon(true);
                return t;
            });
        }
        return answerThread;
    }

    private static void queueLogin() {
        if (!Boolean.parseBoolean(System.getProperty("quorvan.login.ok", "true"))) {
            later("LogIn", () -> LogIn(0, "", "", "", "", "", "", ""));
            return;
        }
        final String friends = System.getProperty("quorvan.friends", "");
        for (String row : friends.split(";")) {
            final String[] f = row.split(",", -1);
            if (f.length != 4) continue;
            final int kind = (int) parseLong(f[0].trim());
            later("Friend", () -> Friend(kind, f[1], f[2], f[3]));
        }
        final String openId = System.getProperty("quorvan.login.openid", "10000001");
        final String[] info = java.util.Arrays.copyOf(System.getProperty("quorvan.login.info", "token|key|nick|pic|sig|extra").split("\\|", -1), 6);
        for (int i = 0; i < info.length; ++i) {
            if (info[i] == null) info[i] = "";
        }
        later("LogIn", () -> LogIn(1, openId, info[0], info[1], info[2], info[3], info[4], info[5]));
        final String nickname = System.getProperty("quorvan.nickname");
        if (nickname != null) later("setNickName", () -> setNickName(nickname));
        final String push = System.getProperty("quorvan.push");
        if (push != null) later("PushMsg", () -> PushMsg(push));
    }

    private static long parseLong(String text) {
        try {
            return Long.parseLong(text.trim());
        } catch (NumberFormatException e) {
            return 0;
        }
    }
}
