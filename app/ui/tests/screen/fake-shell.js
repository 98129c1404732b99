// A fake back end behind the shell's bridge, for screen tests. Tests may set
// globalThis.__FAKE_SETUP__ first: { windowLabels, failures: { "command" | "command:mode": error }, accounts }.
(() => {
  const setup = globalThis.__FAKE_SETUP__ || {};
  const failures = setup.failures || {};
  const minute = 60_000;
  const state = {
    theme: 'dark',
    windowLabels: setup.windowLabels || ['main'],
    risk: { liveEnabled: false, liveConnected: true, paperKill: null, liveKill: null, settings: {} },
    accounts: setup.accounts || [
      {
        id: 'acc-1',
        broker: { kind: 'kite', label: 'Zerodha' },
        label: 'Zerodha',
        clientId: 'AB1234',
        connected: true,
        isDefault: true,
        user: { userId: 'AB1234', userName: 'Test Trader' },
      },
    ],
    tunnel: { provider: 'ngrok', status: { state: 'online', url: 'https://example.ngrok.app' } },
  };
  const calls = [];
  const subscriptions = new Map();
  let nextId = 1;

  const emit = (event, payload) => {
    for (const s of subscriptions.values()) if (s.event === event) s.callback({ event, payload });
  };

  const handlers = {
    ui_ready: () => null,
    ui_error: () => null,
    get_theme: () => state.theme,
    set_theme: ({ theme }) => {
      state.theme = theme;
      return null;
    },
    get_ui_setting: () => null,
    audit_recent: () => [],
    window_labels: () => state.windowLabels,
    window_focus: ({ label }) => {
      if (!state.windowLabels.includes(label)) throw 'That window is closed.';
      return null;
    },
    window_open: () => null,
    set_fullscreen: () => null,
    risk_status: () => state.risk,
    kill_switch: ({ mode }) => {
      state.risk[`${mode}Kill`] = { reason: 'manual kill switch' };
      setTimeout(() => emit('engine', { type: 'kill_switch', mode, reason: 'manual kill switch' }), 0);
      return null;
    },
    accounts_list: () => state.accounts,
    tunnel_info: () => state.tunnel,
    market_status: () => ({
      phase: 'open',
      istNow: '2026-01-05 11:25:00',
      closesAtMs: Date.now() + 125 * minute,
      nextOpenMs: null,
    }),
  };

  const invoke = (command, args) =>
    new Promise((resolve, reject) => {
      calls.push({ command, args });
      setTimeout(() => {
        const failure = failures[`${command}:${args && args.mode}`] || failures[command];
        if (failure) return reject(failure);
        const handler = handlers[command];
        if (!handler) return reject(`Command ${command} not found`);
        try {
          resolve(JSON.parse(JSON.stringify(handler(args || {}))));
        } catch (error) {
          reject(error);
        }
      }, 0);
    });

  globalThis.__ZOLT_SHELL__ = true;
  globalThis.__ZOLT_BRIDGE__ = {
    invoke,
    listen: async (event, callback) => {
      const id = nextId++;
      subscriptions.set(id, { event, callback });
      return id;
    },
    unlisten: async (_event, id) => {
      subscriptions.delete(id);
    },
  };
  globalThis.__fakeShell = { calls, emit, state };
})();
