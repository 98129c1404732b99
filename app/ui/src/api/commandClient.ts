// One wrapper per back-end command. A wrapper only builds the argument object and calls
// invokeCommand; caching, polling and retries belong to the query cache.
import { invokeCommand } from './bridge';
import { normaliseLockTrailing, type AdvancedSettings } from './measure';
import type {
  BrokerAccount,
  Decimal,
  InstrumentKey,
  MarketStatus,
  Mode,
  PositionRef,
  RiskStatus,
  TunnelInfo,
} from './types';

type Json = unknown;
type Id = string | number;
type Args = Record<string, unknown>;

const call = <T = unknown>(command: string, args: Args = {}): Promise<T> =>
  invokeCommand<T>(command, args);

const orNull = <T>(value: T | null | undefined): T | null => value ?? null;

const positionArgs = (p: PositionRef): Args => ({
  mode: p.mode,
  strategyId: p.strategyId,
  exchange: p.exchange,
  tradingsymbol: p.tradingsymbol,
  product: p.product,
});

export interface ExecutorRequest extends PositionRef {
  spec: Json;
}

export interface StrategyDocument {
  advanced?: AdvancedSettings;
  [field: string]: unknown;
}

export const commandClient = {
  // App shell, start-up and IPC dispatch
  appInfo: () => call('app_info'),
  uiReady: () => call('ui_ready'),
  uiError: (place: string, message: string, stack: string) =>
    call('ui_error', { place, message, stack }),
  getTheme: () => call<string>('get_theme'),
  setTheme: (theme: string) => call('set_theme', { theme }),
  auditRecent: (limit: number) => call('audit_recent', { limit }),
  auditVerify: () => call('audit_verify'),
  autostartGet: () => call<boolean>('autostart_get'),
  autostartSet: (enabled: boolean) => call('autostart_set', { enabled }),
  openLink: (target: string) => call('open_link', { target }),
  quitApp: () => call('quit_app'),
  windowFocus: (label: string) => call('window_focus', { label }),
  windowLabels: () => call<string[]>('window_labels'),
  crashReports: () => call('crash_reports'),
  dismissCrashes: () => call('dismiss_crashes'),
  openSupportFolder: (which: string) => call('open_support_folder', { which }),
  setFullscreen: (on: boolean) => call('set_fullscreen', { on }),

  // Database, encryption and app lock
  securityStatus: () => call('security_status'),
  unlockApp: (password: string, code: string | null) => call('unlock_app', { password, code }),
  lockApp: () => call('lock_app'),
  setAppPassword: (current: string | null, next: string) =>
    call('set_app_password', { current, new: next }),
  clearAppPassword: (current: string, code: string | null) =>
    call('clear_app_password', { current, code }),
  totpBegin: (password: string, code: string) => call('totp_begin', { password, code }),
  totpEnable: (code: string) => call('totp_enable', { code }),
  totpDisable: (password: string, code: string) => call('totp_disable', { password, code }),
  databaseStatus: () => call('database_status'),
  exportRecoveryKey: () => call('export_recovery_key'),
  recoveryKeySaved: () => call('recovery_key_saved'),
  dismissRecoveryReminder: () => call('dismiss_recovery_reminder'),
  restoreRecoveryKey: (code: string) => call('restore_recovery_key', { code }),

  // Strategy files
  exportStrategies: (ids: Id[]) => call<string>('export_strategies', { ids }),
  importStrategies: (json: string) => call<number>('import_strategies', { json }),

  // Engine core and calendar
  marketStatus: () => call<MarketStatus>('market_status'),

  // Paper trading
  closeStrategyPositions: (strategyId: Id, mode: Mode) =>
    call('close_strategy_positions', { strategyId, mode }),
  netPositions: (mode: Mode) => call('net_positions', { mode }),
  bookSummary: (mode: Mode) => call('book_summary', { mode }),
  paperFunds: () => call('paper_funds'),
  setPaperCapital: (capital: Decimal) => call('set_paper_capital', { capital }),
  resetSandbox: () => call('reset_sandbox'),

  // Trading runtime and trading controls
  startExecutor: (request: ExecutorRequest) => call('start_executor', request as unknown as Args),
  executors: () => call('list_executors'),
  stopExecutor: (id: Id) => call('stop_executor', { id }),
  closeAllPositions: (mode: Mode) => call('close_all_positions', { mode }),
  approvals: () => call('approvals'),
  setSemiAuto: (mode: Mode, on: boolean) => call('set_semi_auto', { mode, on }),
  approveSignal: (id: Id) => call('approve_signal', { id }),
  rejectSignal: (id: Id) => call('reject_signal', { id }),
  approvalHistory: (limit: number) => call('approval_history', { limit }),
  auditExportCsv: (from: string, to: string) => call<string>('audit_export_csv', { from, to }),
  riskStatus: () => call<RiskStatus>('risk_status'),
  killSwitch: (mode: Mode) => call('kill_switch', { mode }),
  resetKillSwitch: (mode: Mode) => call('reset_kill_switch', { mode }),
  setLiveEnabled: (on: boolean) => call('set_live_enabled', { on }),
  setRiskSettings: (risk: Json) => call('set_risk_settings', { risk }),
  dashboard: () => call('dashboard'),
  cancelOrder: (mode: Mode, orderId: Id) => call('cancel_order', { mode, orderId }),
  gttOrders: () => call('gtt_orders'),
  gttCancel: (id: Id) => call('gtt_cancel', { id: String(id) }),

  // Strategies, positions and webhooks
  listStrategies: () => call('list_strategies'),
  createStrategy: (name: string) => call('create_strategy', { name }),
  saveStrategy: (strategy: StrategyDocument) =>
    call('save_strategy', {
      strategy: strategy.advanced
        ? { ...strategy, advanced: normaliseLockTrailing(strategy.advanced) }
        : strategy,
    }),
  deleteStrategy: (id: Id) => call('delete_strategy', { id }),
  webhookInfo: (id: Id) => call('webhook_info', { id }),
  revealWebhookMessage: (id: Id, source = 'tradingview', action?: string | null) =>
    call<string>('reveal_webhook_message', { id, source, action: orNull(action) }),
  revealWebhookUrl: (id: Id) => call<string>('reveal_webhook_url', { id }),
  revealChartinkUrl: (id: Id, action: string) => call<string>('reveal_chartink_url', { id, action }),
  startStrategyNow: (id: Id) => call('start_strategy_now', { id }),
  regenerateWebhookKey: (id: Id) => call('regenerate_webhook_key', { id }),
  listSymbolMaps: () => call('list_symbol_maps'),
  saveSymbolMap: (mapping: Json) => call('save_symbol_map', { mapping }),
  deleteSymbolMap: (id: Id) => call('delete_symbol_map', { id }),
  searchInstruments: (query: string) => call('search_instruments', { query }),
  searchSymbols: (query: string, category: string) => call('search_symbols', { query, category }),
  recentAlerts: (limit: number) => call('recent_alerts', { limit }),
  recentOrders: (mode: Mode | null, limit: number) => call('recent_orders', { mode, limit }),
  recentIntents: (limit: number) => call('recent_intents', { limit }),
  positions: () => call('list_positions'),
  setPositionLevels: (position: PositionRef, stop: Decimal | null, target: Decimal | null) =>
    call('set_position_levels', { ...positionArgs(position), stop, target }),
  exitPosition: (position: PositionRef) => call('exit_position', positionArgs(position)),
  brokerPositions: () => call('broker_positions'),

  // Market data
  marketDataStatus: () => call('market_data_status'),
  setMarketData: (primary: Id | null, backup: Id | null) =>
    call('set_market_data', { primary, backup }),
  marketDataSwitchBack: () => call('market_data_switch_back'),

  // Broker accounts
  brokersCatalogue: () => call('brokers_catalogue'),
  accounts: () => call<BrokerAccount[]>('accounts_list'),
  accountAdd: (broker: string, label: string | null, sandbox: boolean) =>
    call('account_add', { broker, label, sandbox }),
  accountUpdate: (
    id: Id,
    label: string | null,
    clientId: string | null,
    options: { algoId?: string | null; registeredIp?: string | null } = {},
  ) =>
    call('account_update', {
      id,
      label,
      clientId,
      algoId: orNull(options.algoId),
      registeredIp: orNull(options.registeredIp),
    }),
  accountRemove: (id: Id) => call('account_remove', { id }),
  accountSetDefault: (id: Id) => call('account_set_default', { id }),
  accountSaveCredentials: (
    id: Id,
    apiKey: string | null,
    apiSecret: string | null,
    dataKey: string | null = null,
    dataSecret: string | null = null,
  ) => call('account_save_credentials', { id, apiKey, apiSecret, dataKey, dataSecret }),
  accountPasteToken: (id: Id, token: string) => call('account_paste_token', { id, token }),
  accountKeyConnect: (id: Id) => call('account_key_connect', { id }),
  accountDisconnect: (id: Id) => call('account_disconnect', { id }),

  // Broker sessions and instruments
  accountRefreshInstruments: (id: Id) => call<number>('account_refresh_instruments', { id }),
  kiteStatus: () => call('kite_status'),
  kiteSaveCredentials: (apiKey: string, apiSecret: string | null) =>
    call('kite_save_credentials', { apiKey, apiSecret }),
  kiteClearCredentials: () => call('kite_clear_credentials'),
  kiteLogin: () => call('kite_login'),
  kiteLoginCancel: () => call('kite_login_cancel'),
  kiteDisconnect: () => call('kite_disconnect'),
  kiteRefreshInstruments: () => call<number>('kite_refresh_instruments'),

  // Broker sign-in
  accountOpenLogin: (id: Id) => call('account_open_login', { id }),
  accountLogin: (id: Id) => call('account_login', { id }),
  accountPinLogin: (id: Id, pin: string, totp: string) =>
    call('account_pin_login', { id, pin, totp }),
  accountSendOtp: (id: Id) => call('account_send_otp', { id }),

  // Tunnels and connection
  publicIp: () => call('public_ip'),
  setRegisteredIp: (ip: string) => call('set_registered_ip', { ip }),
  tunnelInfo: () => call<TunnelInfo>('tunnel_info'),
  tunnelSaveNgrok: (authtoken: string, domain: string) =>
    call('tunnel_save_ngrok', { authtoken, domain }),
  tunnelSaveCloudflare: (token: string, hostname: string) =>
    call('tunnel_save_cloudflare', { token, hostname }),
  tunnelSetProvider: (provider: string) => call('tunnel_set_provider', { provider }),
  tunnelStart: () => call('tunnel_start'),
  tunnelStop: () => call('tunnel_stop'),
  cloudflaredInstall: () => call('cloudflared_install'),
  setTradingviewIpsOnly: (on: boolean) => call('set_tradingview_ips_only', { on }),
  webhookBans: () => call('webhook_bans'),
  webhookAutoBan: () => call('webhook_auto_ban'),
  setWebhookAutoBan: (on: boolean) => call('set_webhook_auto_ban', { on }),
  blockIp: (ip: string) => call('block_ip', { ip }),
  unblockIp: (ip: string) => call('unblock_ip', { ip }),
  testWebhook: (strategyId: Id, source = 'tradingview') =>
    call('test_webhook', { strategyId, source }),

  // Local API
  localApiStatus: () => call('local_api_status'),
  setLocalApi: (enabled: boolean, port: number) => call('set_local_api', { enabled, port }),
  setLocalApiOrders: (on: boolean) => call('set_local_api_orders', { on }),
  revealLocalApiKey: () => call<string>('reveal_local_api_key'),
  regenerateLocalApiKey: () => call('regenerate_local_api_key'),

  // Notifications and Telegram bot
  notifySettings: () => call('notify_settings'),
  saveNotifySettings: (settings: Json) => call('save_notify_settings', { settings }),
  telegramSaveToken: (token: string) => call('telegram_save_token', { token }),
  telegramFindChats: () => call('telegram_find_chats'),
  whatsappSaveToken: (token: string) => call('whatsapp_save_token', { token }),
  testNotification: (channel: string, settings: Json) =>
    call('test_notification', { channel, settings }),

  // MCP
  mcpStatus: () => call('mcp_status'),
  setMcp: (enabled: boolean, port: number) => call('set_mcp', { enabled, port }),
  mcpAddClient: (name: string) => call<string>('mcp_add_client', { name }),
  mcpRemoveClient: (name: string) => call('mcp_remove_client', { name }),
  mcpRequests: () => call('mcp_requests'),
  mcpApprove: (id: Id, password?: string | null) =>
    call('mcp_approve', { id, password: orNull(password) }),
  mcpReject: (id: Id) => call('mcp_reject', { id }),

  // Assistant guard and permissions
  assistantPermissions: () => call('assistant_permissions'),
  assistantSetPermissions: (permissions: Json, limits: Json, password: string | null) =>
    call('assistant_set_permissions', { permissions, limits, password }),
  assistantPreferences: () => call('assistant_preferences'),
  assistantForget: (name: string) => call('assistant_forget', { name }),

  // AI agent
  agentView: () => call('agent_view'),
  agentSetConfig: (config: Json) => call('agent_set_config', { config }),
  agentSetKey: (provider: string, key: string) => call('agent_set_key', { provider, key }),
  agentReset: () => call('agent_reset'),
  agentSend: (text: string) => call('agent_send', { text }),

  // Python script host
  pythonDetect: () => call('python_detect'),
  pythonSetInterpreter: (path: string) => call('python_set_interpreter', { path }),
  pythonOverview: () => call('python_overview'),
  pythonCode: (id: Id) => call<string>('python_code', { id }),
  pythonSave: (script: Json, code: string) => call('python_save', { script, code }),
  pythonSetSecret: (id: Id, name: string, value: string) =>
    call('python_set_secret', { id, name, value }),
  pythonDelete: (id: Id) => call('python_delete', { id }),
  pythonStart: (id: Id) => call('python_start', { id }),
  pythonStop: (id: Id) => call('python_stop', { id }),
  pythonLogs: (id: Id) => call('python_logs', { id }),
  pythonExample: () => call<string>('python_example'),
  openPythonSdk: () => call('open_python_sdk'),

  // Candle history
  historyOverview: () => call('history_overview'),
  historyTrack: (instrument: string, interval: string, since: string) =>
    call('history_track', { instrument, interval, since }),
  historyUntrack: (instrument: string, interval: string) =>
    call('history_untrack', { instrument, interval }),
  historySync: (instrument?: string | null, interval?: string | null) =>
    call('history_sync', { instrument: orNull(instrument), interval: orNull(interval) }),
  historyGaps: (instrument: string, interval: string) =>
    call('history_gaps', { instrument, interval }),
  historyDelete: (instrument: string, interval: string) =>
    call<number>('history_delete', { instrument, interval }),
  historySetAuto: (on: boolean) => call('history_set_auto', { on }),
  historyBars: (instrument: string, interval: string, from?: number | null, to?: number | null) =>
    call('history_bars', { instrument, interval, from: orNull(from), to: orNull(to) }),
  historyExport: (
    items: { instrument: string; interval: string }[],
    format: 'parquet' | 'csv',
    from?: number | null,
    to?: number | null,
  ) => call('history_export', { items, format, from: orNull(from), to: orNull(to) }),
  historyImportCsv: (instrument: string, interval: string, path: string) =>
    call('history_import_csv', { instrument, interval, path }),
  historyDefaultSince: (interval: string) => call<string>('history_default_since', { interval }),
  historyExpiredExpiries: (
    exchange: string,
    underlying: string,
    year: number,
    month?: number | null,
  ) => call('history_expired_expiries', { exchange, underlying, year, month: orNull(month) }),
  historyExpiredContracts: (exchange: string, underlying: string, expiry: string) =>
    call('history_expired_contracts', { exchange, underlying, expiry }),
  historyExpiredDownload: (
    exchange: string,
    contract: string,
    expiry: string,
    interval: string,
    days: number,
  ) => call('history_expired_download', { exchange, contract, expiry, interval, days }),

  // Charts, order flow and index volume
  windowOpen: (tab: string) => call('window_open', { tab }),
  priceChart: (mode: Mode, exchange: string, tradingsymbol: string, strategyId: Id | null) =>
    call('price_chart', { mode, exchange, tradingsymbol, strategyId }),
  chartWatch: (keys: InstrumentKey[]) => call('chart_watch', { keys }),
  saveChartPicture: (png: string, name?: string | null) =>
    call('save_chart_picture', { png, name: orNull(name) }),
  orderFlow: (exchange: string, tradingsymbol: string, from: number, to: number) =>
    call('order_flow', { exchange, tradingsymbol, from, to }),
  chartSeconds: (exchange: string, tradingsymbol: string, seconds: number, from: number, to: number) =>
    call('chart_seconds', { exchange, tradingsymbol, seconds, from, to }),
  chartHistory: (
    exchange: string,
    tradingsymbol: string,
    interval: string,
    from?: number | null,
    to?: number | null,
  ) => call('chart_history', { exchange, tradingsymbol, interval, from: orNull(from), to: orNull(to) }),

  // Options analytics
  chartOptionUnderlying: (exchange: string, tradingsymbol: string) =>
    call('chart_option_underlying', { exchange, tradingsymbol }),
  optionChain: (underlying: string, exchange: string, expiry: string | null, around: number) =>
    call('option_chain', { underlying, exchange, expiry, around }),
  basketMargin: (legs: Json[], product: string) => call('basket_margin', { legs, product }),
  placeBasket: (mode: Mode, legs: Json[], product: string) =>
    call('place_basket', { mode, legs, product }),

  // Options desk
  optionUnderlyings: () => call('option_underlyings'),
  optionStrikes: (underlying: string, expiry: string) =>
    call('option_strikes', { underlying, exchange: null, expiry }),
  oiProfile: (exchange: string, tradingsymbol: string) =>
    call('oi_profile', { exchange, tradingsymbol, around: null }),
  builderAnalysis: (legs: Json[], scenario: Json) => call('builder_analysis', { legs, scenario }),
  optionsHistoryDownload: (underlying: string, exchange: string, expiry: string) =>
    call('options_history_download', { underlying, exchange, expiry }),

  // Scalping and straddles
  straddleHistory: (
    exchange: string,
    underlying: string,
    expiry: string,
    strike: number | null,
    putStrike: number | null,
    interval: string,
    to?: number | null,
  ) =>
    call('straddle_history', {
      exchange,
      underlying,
      expiry,
      strike,
      putStrike,
      interval,
      to: orNull(to),
    }),
  straddleLegs: (
    exchange: string,
    underlying: string,
    expiry: string,
    strike: number | null,
    putStrike: number | null,
  ) => call('straddle_legs', { exchange, underlying, expiry, strike, putStrike }),
  straddleTradeLegs: (
    exchange: string,
    underlying: string,
    expiry: string,
    strike: number | null,
    putStrike: number | null,
  ) => call('straddle_trade_legs', { exchange, underlying, expiry, strike, putStrike }),
  scalpSettings: (mode: Mode) => call('scalp_settings', { mode }),
  watchQuotes: (keys: InstrumentKey[]) => call('watch_quotes', { keys }),
  scalpOrder: (
    mode: Mode,
    key: InstrumentKey,
    side: 'BUY' | 'SELL',
    lots: number,
    product: string,
    price: Decimal | null = null,
  ) => call('scalp_order', { mode, key, side, lots, product, price }),
  scalpBook: (mode: Mode) => call('scalp_book', { mode }),
  scalpMargin: (mode: Mode) => call('scalp_margin', { mode }),
  scalpCancelAll: (mode: Mode) => call('scalp_cancel_all', { mode }),
  scalpFlatten: (mode: Mode) => call('scalp_flatten', { mode }),
  scalpReverse: (mode: Mode, key: InstrumentKey, product: string) =>
    call('scalp_reverse', { mode, key, product }),
  getUiSetting: (key: string) => call('get_ui_setting', { key }),
  setUiSetting: (key: string, value: Json) => call('set_ui_setting', { key, value }),

  // Calendar arbitrage
  arbScan: (refresh: boolean) => call('arb_scan', { refresh }),
  arbSettings: () => call('arb_settings'),
  arbSetSettings: (value: Json) => call('arb_set_settings', { value }),
  arbTrade: (mode: Mode, legs: Json[], product: string) => call('arb_trade', { mode, legs, product }),
  arbRollover: (withinDays?: number | null) =>
    call('arb_rollover', { withinDays: orNull(withinDays) }),
  arbRoll: (mode: Mode, strategy: string, legs: Json[], product: string) =>
    call('arb_roll', { mode, strategy, legs, product }),

  // SPAN and freeze limits
  freezeLimits: () => call('freeze_limits'),
  importFreezeFile: (path: string) => call('import_freeze_file', { path }),
  setFreezeLimits: (limits: Record<string, number>) => call('set_freeze_limits', { limits }),
  spanStatus: () => call('span_status'),
  spanImport: (path: string) => call('span_import', { path }),
  spanClear: () => call('span_clear'),

  // Portfolio analytics and sector rotation
  sectorRotation: (benchmark: string, tail: number | null) =>
    call('sector_rotation', { benchmark, tail }),
  refreshSectorHistory: (benchmark: string) => call('refresh_sector_history', { benchmark }),
  importHistoryCsv: (symbol: string, path: string) => call('import_history_csv', { symbol, path }),

  // Reports and maintenance
  listHolidays: () => call('list_holidays'),
  saveHoliday: (day: string, description: string) => call('save_holiday', { day, description }),
  deleteHoliday: (day: string) => call('delete_holiday', { day }),
  importHolidays: (text: string) => call<number>('import_holidays', { text }),
  funds: () => call('funds'),
  modifyOrder: (
    mode: Mode,
    orderId: Id,
    price: Decimal | null,
    triggerPrice: Decimal | null,
    quantity: number | null,
  ) => call('modify_order', { mode, orderId, price, triggerPrice, quantity }),
  reconcileLive: () => call('reconcile_live'),
  markPositionFlat: (position: PositionRef) =>
    call('mark_position_flat', position as unknown as Args),
  apiCalls: (limit: number) => call('api_calls', { limit }),
  inboundStats: (hours: number) => call('inbound_stats', { hours }),
  orderLatencies: (limit: number) => call('order_latencies', { limit }),
  performance: () => call('performance'),

  // Onboarding and self-update
  onboardingState: () => call('onboarding_state'),
  acceptTerms: (version: string) => call('accept_terms', { version }),
  finishOnboarding: () => call('finish_onboarding'),
  setDefaultSymbol: (symbol: string, apply: boolean) => call('set_default_symbol', { symbol, apply }),
  setupStaticIp: (checkPublic: boolean) => call('setup_static_ip', { checkPublic }),
  finishSetupWizard: () => call('finish_setup_wizard'),
  reopenSetupWizard: () => call('reopen_setup_wizard'),
  updateStatus: () => call('update_status'),
  checkForUpdate: () => call('check_for_update'),
  installUpdate: () => call('install_update'),

  // Kronos forecasting
  kronosView: () => call('kronos_view'),
  kronosDownload: () => call('kronos_download'),
  kronosForecast: (bars: Json[], steps: number, paths: number) =>
    call('kronos_forecast', { bars, steps, paths }),

  // Voice input
  voiceView: () => call('voice_view'),
  voiceSetConfig: (config: Json, key: string | null) => call('voice_set_config', { config, key }),
  voiceDownloadModel: (name: string) => call('voice_download_model', { name }),
  voiceTranscribe: (wav: string) => call<string>('voice_transcribe', { wav }),
};

export type CommandClient = typeof commandClient;
