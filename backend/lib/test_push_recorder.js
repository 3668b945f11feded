// The test environment's push adapter: keeps what would have gone to the devices.
const sent = [];
const adapter = {
  getValidPushTypes: () => ['ios', 'android'],
  send(body, installations) {
    sent.push({ data: body.data, userIds: installations.map((i) => i.userId).sort() });
    return Promise.resolve(installations.map((i) => ({ transmitted: true, device: { deviceType: i.deviceType, deviceToken: i.deviceToken } })));
  },
};
module.exports = { sent, adapter };
