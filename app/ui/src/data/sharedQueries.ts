// Cache keys that several screens share, each with the command that fills it. A refresh of a key
// also reaches every key that begins with it. Refetch periods belong to the place that reads a key.
import { commandClient as api } from '../api/commandClient';

export const kAccentSettingKey = 'ui.accent';

const query = <T>(queryKey: readonly unknown[], queryFn: () => Promise<T>) => ({
  queryKey,
  queryFn,
});

export const sharedQueries = {
  dashboard: () => query(['dashboard'], api.dashboard),
  positions: () => query(['positions'], api.positions),
  orders: () => query(['orders'], () => api.recentOrders(null, 300)),
  intents: () => query(['intents'], () => api.recentIntents(100)),
  alerts: () => query(['alerts'], () => api.recentAlerts(300)),
  approvals: () => query(['approvals'], api.approvals),
  risk: () => query(['risk'], api.riskStatus),
  audit: () => query(['audit', 'recent'], () => api.auditRecent(200)),
  market: () => query(['market'], api.marketStatus),
  marketData: () => query(['market-data'], api.marketDataStatus),
  tunnel: () => query(['tunnel'], api.tunnelInfo),
  webhook: (strategyId: string) => query(['webhook', strategyId], () => api.webhookInfo(strategyId)),
  accounts: () => query(['accounts'], api.accounts),
  kite: () => query(['kite'], api.kiteStatus),
  strategies: () => query(['strategies'], api.listStrategies),
  symbolMaps: () => query(['symbol-maps'], api.listSymbolMaps),
  onboarding: () => query(['onboarding'], api.onboardingState),
  mcpRequests: () => query(['mcp-requests'], api.mcpRequests),
  notify: () => query(['notify'], api.notifySettings),
  paperFunds: () => query(['paper-funds'], api.paperFunds),
  holidays: () => query(['holidays'], api.listHolidays),
  optionUnderlyings: () => query(['opt-unders'], api.optionUnderlyings),
  crashes: () => query(['crashes'], api.crashReports),
  security: () => query(['security'], api.securityStatus),
  theme: () => ({ ...query(['theme'], api.getTheme), staleTime: Infinity }),
  accent: () => ({
    ...query(['ui', 'accent'], () => api.getUiSetting(kAccentSettingKey)),
    staleTime: Infinity,
  }),
  updates: () => query(['updates'], api.updateStatus),
  python: () => query(['python'], api.pythonOverview),
  history: () => query(['history', 'overview'], api.historyOverview),
};

